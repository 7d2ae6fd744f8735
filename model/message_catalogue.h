#pragma once
// The numbered messages every window words the same way.

#include <string>

#include "model/feedback.h"

namespace brindle {

inline constexpr const char* kProgramTitle = "Brindlewood";

// Text of a numbered message with "\r" as its line break; empty for numbers without text.
std::string CatalogueMessageText(int number);

}  // namespace brindle
