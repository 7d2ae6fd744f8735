#pragma once
// The widget side of the parameter kinds: a choice list and a number field that show what the
// catalogue's FillParamChoice prepared, and read back the value the user chose. Shared by Edit
// Values and the trigger and team type wizards.

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/edit_history.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"

namespace brindle {

// Where a window hands the one step of a user action; the application pushes it into its
// history and redraws.
using StepSink = std::function<void(EditStep&&)>;

// Scenario text is bytes; it is shown and read back as Latin-1 so every byte survives.
QString Latin1Text(std::string_view bytes);
std::string Latin1Bytes(const QString& text);

// The item a choice shows for a stored value its list lacks: "Unknown (40)".
QString UnknownItemText(int32_t value);
// The value a choice filled from a list stands for: the kept value of an unknown item, else the
// chosen position; -1 when nothing is chosen.
int32_t ChosenValue(const QComboBox& choice);

// A control's read-back at the time it was filled, with the stored value it stood for. While the
// control reads back the same, the user has not changed it and the stored value is kept exactly
// (a value the control cannot show, a parameter the kind hides).
struct KeptField {
  int32_t Shown = 0;
  int32_t Stored = 0;
  bool Set = false;
  void Remember(int32_t shown, int32_t stored) { *this = {shown, stored, true}; }
  int32_t Take(int32_t shownNow) const { return Set && shownNow == Shown ? Stored : shownNow; }
};

// Puts prepared contents into the controls: items, selection and which of the two shows.
// field may be null for a caller without a number field.
void ApplyParamChoice(QComboBox& choice, QLineEdit* field, const ParamChoice& prepared);

// FillParamChoice of the catalogue, shown in the controls.
void FillParamChoice(QComboBox& choice, QLineEdit* field, const Catalogue& catalogue,
                     const Scenario& scenario, int32_t value, ParamKind kind, bool useNumberField);

// Empties and hides the list; the field shows text.
void ShowPlainValue(QComboBox& choice, QLineEdit& field, std::string_view text);

// The value the controls hold for a parameter of that kind: the field's number when its text is
// not empty, else the chosen position of the list; for the waypoint kind the number the chosen
// item shows. nullopt when nothing is chosen (or the field holds no number).
std::optional<int32_t> ParamValueOf(ParamKind kind, const QComboBox& choice,
                                    const QLineEdit* field);

// A choice list and a number field in one place, the field behind the list (BasicCombo and
// BasicEdit, the wizards' parameter rows).
class ParamField : public QWidget {
  Q_OBJECT

 public:
  explicit ParamField(QWidget* parent = nullptr);

  QComboBox* Choice() const { return choice_; }
  QLineEdit* Field() const { return field_; }

  void Fill(const Catalogue& catalogue, const Scenario& scenario, int32_t value, ParamKind kind,
            bool useNumberField);
  void ShowPlain(std::string_view text);
  std::optional<int32_t> Value(ParamKind kind) const;

 private:
  QComboBox* choice_;
  QLineEdit* field_;
};

}  // namespace brindle
