/*
 * Checks that JSON keeps its member order through parsing and dumping, and that bad input gives no
 * value and an error text instead of an exception. The nesting limit is tried from both sides, and
 * dumping is tried with bytes that are not UTF-8.
 */
#include "engine/storage/json.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(JsonTest, KeepsMemberOrderThroughParseAndDump) {
  std::string error;
  auto parsed = ParseJson(R"({"zebra":1,"apple":[true,false],"mid":{"b":"x","a":null}})", &error);
  ASSERT_TRUE(parsed) << error;
  EXPECT_EQ(DumpJson(*parsed), R"({"zebra":1,"apple":[true,false],"mid":{"b":"x","a":null}})");

  Json built;
  built["ItemLists"] = Json::array({true, false});
  built["AdLists"] = Json::array();
  EXPECT_EQ(DumpJson(built), R"({"ItemLists":[true,false],"AdLists":[]})");
}

TEST(JsonTest, BadTextGivesAnErrorInsteadOfThrowing) {
  const std::string cases[] = {
      "",
      "   ",
      "{",
      "[1,]",
      R"({"a":})",
      R"({"a" 1})",
      "nul",
      R"("unterminated)",
      "\"bad \xff utf8\"",
      "{} trailing",
      std::string(100'000, '['),
      std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']'),
  };
  for (const std::string& text : cases) {
    std::string error;
    EXPECT_EQ(ParseJson(text, &error), std::nullopt) << text.substr(0, 40);
    EXPECT_FALSE(error.empty()) << text.substr(0, 40);
  }
  // The error pointer may be null; the result alone then tells of the failure.
  EXPECT_EQ(ParseJson("{", nullptr), std::nullopt);
}

TEST(JsonTest, DepthLimitCountsOnlyRealNesting) {
  std::string error;
  // Exactly the limit is accepted; one level more is among the bad texts above.
  const std::string deepest = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
  EXPECT_TRUE(ParseJson(deepest, &error)) << error;
  // Brackets and escaped quotes inside strings are text, not nesting.
  const std::string inString =
      "[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]";
  auto parsed = ParseJson(inString, &error);
  ASSERT_TRUE(parsed) << error;
  // 1000 brackets, one quote and 1000 braces make 2001, as decoding drops the backslash.
  EXPECT_EQ((*parsed)[0].get<std::string>().size(), 2001u);
}

TEST(JsonTest, DumpReplacesInvalidUtf8InsteadOfThrowing) {
  Json value = {{"Username", std::string("Ann\xff")}};
  // EF BF BD is U+FFFD, the replacement character, in UTF-8.
  EXPECT_EQ(DumpJson(value), "{\"Username\":\"Ann\xEF\xBF\xBD\"}");
}

}  // namespace
}  // namespace engine
