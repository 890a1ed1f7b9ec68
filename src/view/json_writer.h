// JsonWriter: JSON text written piece by piece into a String, for data
// that an HTML page embeds in a script element. Strings are escaped so
// that the text can stand inside the element whatever they hold: "<", ">"
// and "&" are written \u003c, \u003e and \u0026 (no name can close the
// element), quotes, backslashes and control characters as JSON escapes
// them, and bytes that are not UTF-8 as U+FFFD.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/string.h"

namespace vexa {

// Appends the n bytes at text as a JSON string, quotes included, escaped
// as the file comment says.
void appendJsonString(String& out, const char* text, uint32_t n);

class JsonWriter {
public:
  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  // The name of the next member of the object being written.
  void key(const char* name);

  void string(const String& text);
  void string(const char* text);
  void number(int32_t value);
  void boolean(bool value);

  // A member of the object being written: its name, then its value.
  template <typename T>
  void field(const char* name, const T& value);

  const String& text() const { return out_; }

private:
  // Before a key or a value: the comma after the element before it in the
  // same object or array.
  void separate();
  void open(char bracket);
  void close(char bracket);

  String out_;
  std::vector<bool> empty_;  // per open object or array: nothing in it yet
  bool afterKey_ = false;
};

template <typename T>
void JsonWriter::field(const char* name, const T& value) {
  key(name);
  if constexpr (std::is_same_v<T, bool>)
    boolean(value);
  else if constexpr (std::is_integral_v<T>)
    number(value);
  else
    string(value);
}

}  // namespace vexa
