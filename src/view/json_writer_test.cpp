// JSON strings escaped to stand inside a script element, invalid UTF-8
// made U+FFFD, and the commas of objects and arrays.
#include "view/json_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace vexa {
namespace {

// Checks the escaping of single strings against a table, then the commas of a nested document
// written through JsonWriter. This helper passes the size along with the bytes, so a zero byte
// inside the text is tested too and does not end it.
std::string json(const std::string& text) {
  String out;
  appendJsonString(out, text.data(), static_cast<uint32_t>(text.size()));
  return std::string(out.Text(), out.Length());
}

TEST(JsonWriter, StringsAreEscapedForAScriptElement) {
  // U+FFFD as bytes, written out here so that the expected strings do not depend on the constant
  // under test.
  const char* fffd = "\xEF\xBF\xBD";
  const struct {
    // A std::string, because one case holds a zero byte that a plain C string would end at.
    std::string text;
    std::string expected;
  } cases[] = {
      {"Circle", "\"Circle\""},
      {"", "\"\""},
      {"</script>", "\"\\u003c/script\\u003e\""},
      {"a&b", "\"a\\u0026b\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"it's", "\"it's\""},
      {"C:\\dir\\x", "\"C:\\\\dir\\\\x\""},
      {"a\nb\tc\rd\be\ff", "\"a\\nb\\tc\\rd\\be\\ff\""},
      {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\x7f\""},
      {std::string("a\0b", 3), "\"a\\u0000b\""},
      // Well-formed characters stay as they are.
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
      // Not UTF-8: one U+FFFD for each maximal ill-formed part.
      {"a\xFF" "b", "\"a" + std::string(fffd) + "b\""},
      {"\x80", "\"" + std::string(fffd) + "\""},
      {"\xE2\x82" "a", "\"" + std::string(fffd) + "a\""},
      {"end\xF0\x9F\x98", "\"end" + std::string(fffd) + "\""},
      {"\xC0\xAF", "\"" + std::string(fffd) + fffd + "\""},          // overlong
      {"\xED\xA0\x80", "\"" + std::string(fffd) + fffd + fffd + "\""},  // a surrogate
      {"\xF4\x90\x80\x80", "\"" + std::string(fffd) + fffd + fffd + fffd + "\""},  // above U+10FFFF
      {"\xE9t\xE9", "\"" + std::string(fffd) + "t" + fffd + "\""},   // Latin-1
  };
  for (const auto& c : cases) {
    // Names the failing case by its expected text, which stays readable where the input holds
    // broken bytes.
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(json(c.text), c.expected);
  }
}

TEST(JsonWriter, ObjectsAndArrays) {
  JsonWriter writer;
  writer.beginObject();
  writer.field("version", 1);
  writer.field("name", "x<y");
  writer.field("flag", false);
  writer.key("list");
  writer.beginArray();
  writer.string("a");
  // Empty containers between other elements: each needs a comma before it but none inside, and
  // closing it must bring back the state of the list.
  writer.beginObject();
  writer.endObject();
  writer.beginArray();
  writer.endArray();
  writer.number(-3);
  writer.boolean(true);
  writer.endArray();
  // A key straight after a closed array must get a comma, though the array's own flag is gone by
  // then.
  writer.key("empty");
  writer.beginArray();
  writer.endArray();
  writer.endObject();
  EXPECT_STREQ(writer.text().Text(),
               "{\"version\":1,\"name\":\"x\\u003cy\",\"flag\":false,\"list\":[\"a\",{},[],-3,true],\"empty\":[]}");
}

}  // namespace
}  // namespace vexa
