/*
 * Escapes byte strings into JSON literals and assembles JSON text by appending to one string. Each
 * key, value and opening bracket first passes through BeforeValue, which adds the comma and line
 * break due at that point, or nothing right after a key. Nesting is tracked only by a depth and a
 * flag for "nothing written here yet", so the caller must pair each Begin with its End and follow
 * each key with one value.
 */
#include "cli/json_text.h"

#include <cstdio>

namespace brindle::cli {

namespace {

// The length of the valid UTF-8 sequence of two to four bytes at the start, or 0.
size_t Utf8SequenceLength(std::string_view bytes) {
  auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  // Two-byte leads start at 0xC2 because 0xC0 and 0xC1 could only begin overlong forms. Bytes from
  // 0xF5 up land in the three-byte branch and are refused by the next line.
  size_t n = b(0) >= 0xF0 && b(0) <= 0xF4 ? 4 : b(0) >= 0xE0 ? 3 : b(0) >= 0xC2 ? 2 : 0;
  if (n == 0 || b(0) >= 0xF5 || bytes.size() < n) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
  }
  // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
  if ((n == 3 && b(0) == 0xE0 && b(1) < 0xA0) || (n == 3 && b(0) == 0xED && b(1) >= 0xA0) ||
      (n == 4 && b(0) == 0xF0 && b(1) < 0x90) || (n == 4 && b(0) == 0xF4 && b(1) >= 0x90)) {
    return 0;
  }
  return n;
}

std::string Quoted(std::string_view bytes, bool keepUtf8) {
  std::string out = "\"";
  for (size_t i = 0; i < bytes.size(); ++i) {
    char ch = bytes[i];
    auto byte = static_cast<unsigned char>(ch);
    size_t sequence = keepUtf8 && byte >= 0x80 ? Utf8SequenceLength(bytes.substr(i)) : 0;
    if (sequence > 0) {
      out.append(bytes.substr(i, sequence));
      // The loop's own ++i steps over the last byte of the sequence.
      i += sequence - 1;
    } else if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (byte < 0x20 || byte >= 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

}  // namespace

std::string JsonString(std::string_view bytes) { return Quoted(bytes, false); }

std::string JsonFileName(std::string_view bytes) { return Quoted(bytes, true); }

void JsonWriter::NewLine() {
  if (oneLine_) {
    // Gives {"a": 1, "b": 2}: a space after a comma, none after a bracket.
    if (!out_.empty() && out_.back() == ',') out_ += ' ';
    return;
  }
  out_ += '\n';
  out_.append(static_cast<size_t>(depth_) * 2, ' ');
}

void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (depth_ > 0) {
    if (!first_) out_ += ',';
    NewLine();
  }
  first_ = false;
}

void JsonWriter::BeginObject() {
  BeforeValue();
  out_ += '{';
  ++depth_;
  first_ = true;
}

void JsonWriter::EndObject() {
  --depth_;
  if (!first_) NewLine();
  out_ += '}';
  // The closed object is now an element of its parent, so the next sibling gets a comma.
  first_ = false;
}

void JsonWriter::BeginArray() {
  BeforeValue();
  out_ += '[';
  ++depth_;
  first_ = true;
}

void JsonWriter::EndArray() {
  --depth_;
  if (!first_) NewLine();
  out_ += ']';
  first_ = false;
}

void JsonWriter::Key(std::string_view key) {
  BeforeValue();
  out_ += JsonString(key) + ": ";
  afterKey_ = true;
}

void JsonWriter::String(std::string_view value) {
  BeforeValue();
  out_ += JsonString(value);
}

void JsonWriter::FileName(std::string_view value) {
  BeforeValue();
  out_ += JsonFileName(value);
}

void JsonWriter::Number(long long value) {
  BeforeValue();
  out_ += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
}

}  // namespace brindle::cli
