#pragma once
// The trigger field of an object line ("n=House,Type,Health,Cell,...,Trigger,..."): one reading
// for the placed objects as read and the kept entries alike, the one the loader links triggers
// by. The value after the '=' up to a ';' comment, blanks and one pair of quotes around it
// removed (the profile-string reading), split at commas; the field's own blanks do not count.

#include <optional>
#include <string>
#include <string_view>

namespace brindle {

// The field of an object line of section that holds its trigger's name; -1 when it has none.
int ObjectTriggerField(std::string_view section);

// The trigger the line names; empty when the line has no such field.
std::string ObjectLineTrigger(std::string_view line, std::string_view section);

// The line with its trigger field renamed to `to`, when it names `from` (without regard to case);
// the line is written as the game reads it, its comment cut off. None when it does not name it.
std::optional<std::string> RenameObjectLineTrigger(std::string_view line, std::string_view section,
                                                   std::string_view from, std::string_view to);

}  // namespace brindle
