// String: the system's own growable 8-bit text. Starts on a shared empty
// buffer, grows by at least the growth step (64), from 4 KiB on by at least
// half its capacity, and never shares buffers.
#pragma once

#include <cstdint>
#include <cstddef>

namespace vexa {

class String {
public:
  static constexpr int32_t kDefaultGrowthStep = 64;
  // From this capacity on a text grows geometrically.
  static constexpr uint32_t kGeometricFrom = 4096;

  String();
  String(const char* s);
  String(const char* s, uint32_t n);
  String(const String& other);
  String(String&& other) noexcept;
  virtual ~String();

  String& operator=(const String& other);
  String& operator=(String&& other) noexcept;
  String& operator=(const char* s) { Assign(s); return *this; }

  void Assign(const char* p, uint32_t n);
  void Assign(const char* s);
  void Clear();
  void Reserve(uint32_t needed);

  void Append(const char* p, uint32_t n);
  uint32_t Append(const char* s);
  uint32_t Append(const String& s) { Append(s.Text(), s.Length()); return length_; }
  String& operator+=(const char* s) { Append(s); return *this; }
  String& operator+=(const String& s) { Append(s.Text(), s.Length()); return *this; }
  String& operator+=(char c) { Append(&c, 1); return *this; }
  void AppendNumber(uint32_t v);
  void AppendNumber(int32_t v);
  void AppendNumber(uint64_t v);
  void AppendNumber(int64_t v);
  String Concat(char c) const;
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void AppendElement(const char* tag, const char* attributes, const char* content);

  uint32_t Length() const { return length_; }
  uint32_t Capacity() const { return capacity_; }
  const char* Text() const { return buffer_; }
  bool IsEmpty() const { return length_ == 0; }
  char operator[](uint32_t i) const { return buffer_[i]; }

  bool Equals(const char* s) const;
  bool Equals(const String& s) const { return Equals(s.Text(), s.Length()); }
  bool Equals(const char* p, uint32_t n) const;
  bool operator==(const char* s) const { return Equals(s); }
  bool operator==(const String& s) const { return Equals(s); }
  bool operator!=(const String& s) const { return !Equals(s); }
  bool operator!=(const char* s) const { return !Equals(s); }

  bool StartsWith(const char* s) const;
  bool EndsWith(const char* s) const;
  int32_t FindLast(const char* s) const;
  const char* SkipChars(const char* set) const;
  String Left(uint32_t n) const;
  String Right(uint32_t n) const;
  String Mid(uint32_t from) const;

  void ReplaceAll(const char* find, const char* replacement);
  void ReplaceChar(char a, char b);
  void ToLower();
  void PadRight(uint32_t n);

  // True while the String points at the process-wide empty buffer.
  bool OnSharedEmpty() const { return capacity_ == 0; }

private:
  char* buffer_;
  uint32_t capacity_;
  int32_t growthStep_;
  uint32_t length_;
};

// Byte-wise equality of two spans, rejecting cheaply first: length, middle
// byte, first byte, then the whole text.
inline bool SpanEquals(const char* a, uint32_t an, const char* b, uint32_t bn) {
  if (an != bn) return false;
  if (an == 0) return true;
  if (a[an / 2] != b[an / 2] || a[0] != b[0]) return false;
  for (uint32_t i = 0; i < an; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// A letter, digit or "_" (ASCII): a character of a C++ name.
inline bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// a, then middle, then b, as one new text.
inline String joined(const String& a, const char* middle, const String& b) {
  String s(a);
  s += middle;
  s += b;
  return s;
}

}  // namespace vexa
