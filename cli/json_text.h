#pragma once
// Just enough JSON for the summaries the command line prints.

#include <string>
#include <string_view>

namespace brindle::cli {

// A JSON string literal. Scenario text is bytes in the game's code page: bytes above 0x7F are
// taken as Latin-1 and written as \u escapes, so the output is plain ASCII.
std::string JsonString(std::string_view bytes);
// A file name as the system spells it: valid UTF-8 sequences are kept as they are, any other
// byte above 0x7F is escaped as Latin-1.
std::string JsonFileName(std::string_view bytes);

// Builds one JSON value with indentation, or all on one line; keys and values are added in
// order.
class JsonWriter {
 public:
  explicit JsonWriter(bool oneLine = false) : oneLine_(oneLine) {}
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view key);
  void String(std::string_view value);
  void FileName(std::string_view value);
  void Number(long long value);
  void Bool(bool value);
  void Null();
  const std::string& Text() const { return out_; }

 private:
  void BeforeValue();
  void NewLine();
  std::string out_;
  int depth_ = 0;
  bool first_ = true;
  bool afterKey_ = false;
  bool oneLine_ = false;
};

}  // namespace brindle::cli
