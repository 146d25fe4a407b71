/*
 * Checks the two halves of coloured hint text: cutting a string at its #NAME# tags, and turning
 * those tags into a face and a colour. The parser yields segments that hold a piece of text and
 * the tag that ended it, so a string with n tags gives n + 1 segments and the last one carries
 * None. The style functions take one tag at a time, and the caller passes the style it got back
 * into the next call.
 */
#include "ui/HintTagParser.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

struct TagCase {
    const char* text;
    std::vector<std::pair<std::string, THintTag>> segments;
};

class HintTagParse : public ::testing::TestWithParam<TagCase> {};

TEST_P(HintTagParse, CutsAtExactTagsOnly) {
    const auto& c = GetParam();
    const auto got = ParseHintTags(c.text);
    // Fatal on purpose: the loop indexes the expected list by the parser's count and would run
    // past its end if the parser cut too often.
    ASSERT_EQ(got.size(), c.segments.size()) << c.text;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].Text, c.segments[i].first) << c.text << " #" << i;
        EXPECT_EQ(got[i].TagAfter, c.segments[i].second) << c.text << " #" << i;
    }
}

// An empty piece is still a segment: "#RED#F7#NORMAL# nowa" begins with one that Red ends. In
// "##RED##" the first '#' opens no exact tag and stays text, the second opens #RED#, and the last
// is text again.
INSTANTIATE_TEST_SUITE_P(
    Cases, HintTagParse,
    ::testing::Values(
        TagCase{"", {{"", THintTag::None}}}, TagCase{"F7 - Dopisanie", {{"F7 - Dopisanie", THintTag::None}}},
        TagCase{"Lewy - wkleja  #YELLOW#(z Shiftem)",
                {{"Lewy - wkleja  ", THintTag::Yellow}, {"(z Shiftem)", THintTag::None}}},
        TagCase{"#RED#F7#NORMAL# nowa", {{"", THintTag::Red}, {"F7", THintTag::Normal}, {" nowa", THintTag::None}}},
        // lower case, unknown names and lone or unterminated '#' are text
        TagCase{"a #red# b", {{"a #red# b", THintTag::None}}}, TagCase{"#BLUE# #", {{"#BLUE# #", THintTag::None}}},
        TagCase{"#RED", {{"#RED", THintTag::None}}}, TagCase{"##RED##", {{"#", THintTag::Red}, {"#", THintTag::None}}},
        TagCase{"x#WINGDINGS#\xE8#SYMBOL#\xAE#MARLETT#",
                {{"x", THintTag::Wingdings},
                 {"\xE8", THintTag::Symbol},
                 {"\xAE", THintTag::Marlett},
                 {"", THintTag::None}}},
        TagCase{"end#WHITE#", {{"end", THintTag::White}, {"", THintTag::None}}}));

TEST(HintTagParser, StripRemovesEveryExactTagAndNothingElse) {
    EXPECT_EQ(StripHintTags("Prawy klik - zaznacza,  Lewy - wkleja  #YELLOW#(z Shiftem - przenosi)"),
              "Prawy klik - zaznacza,  Lewy - wkleja  (z Shiftem - przenosi)");
    // "#R#" names no tag, so "#R" stays; the next '#' opens #RED#, and the pieces left over, "#R"
    // and "ED#", join into what looks like a tag.
    EXPECT_EQ(StripHintTags("#R#RED#ED#"), "#RED#");  // no second pass over the joined text
    EXPECT_EQ(StripHintTags("100% #yellow#"), "100% #yellow#");
}

TEST(HintTagParser, MalformedInputNeverFails) {
    std::string junk;
    // The pattern has 13 characters and 2000 = 153 x 13 + 11, so the junk breaks off after
    // "#RED#NORMAL", with that last name still open.
    for (int i = 0; i < 2000; ++i) junk += "#RED#NORMAL##"[i % 13];
    // Built by count because "\0" as a C string would append nothing.
    junk += std::string(1, '\0') + "#";
    const auto segments = ParseHintTags(junk);
    size_t total = 0;
    for (const auto& s : segments) total += s.Text.size();
    EXPECT_LE(total, junk.size());
    EXPECT_EQ(segments.back().TagAfter, THintTag::None);
}

// The flags are active bar, then error state. A face tag keeps the current colour, while Normal
// resets face and colour together, which is why the style is carried from call to call.
TEST(HintTagParser, StylesFollowTagsAndTheBarState) {
    // active bar: lime, tags colour it, NORMAL restores lime (red in the error state)
    THintStyle s = HintBaseStyle(true, false);
    EXPECT_EQ(s.Color, clLime);
    s = ApplyHintTag(s, THintTag::Yellow, true, false);
    EXPECT_EQ(s.Color, kHintTagYellow);
    s = ApplyHintTag(s, THintTag::Wingdings, true, false);
    EXPECT_EQ(s, (THintStyle{THintFace::Wingdings, kHintTagYellow}));
    EXPECT_EQ(ApplyHintTag(s, THintTag::Normal, true, false), (THintStyle{THintFace::Centre, clLime}));
    EXPECT_EQ(ApplyHintTag(s, THintTag::Normal, true, true), (THintStyle{THintFace::Centre, clRed}));
    EXPECT_EQ(ApplyHintTag(HintBaseStyle(true, false), THintTag::Red, true, false).Color, kHintTagRed);
    EXPECT_EQ(ApplyHintTag(HintBaseStyle(true, false), THintTag::White, true, false).Color, clWhite);
    // an inactive bar stays silver whatever the tags say
    THintStyle inactive = HintBaseStyle(false, true);
    // The error flag is set here as well: silver wins over the error's red.
    EXPECT_EQ(inactive.Color, clSilver);
    for (THintTag t : {THintTag::Red, THintTag::Yellow, THintTag::White, THintTag::Normal})
        EXPECT_EQ(ApplyHintTag(inactive, t, false, true).Color, clSilver);
    EXPECT_EQ(ApplyHintTag(inactive, THintTag::Symbol, false, true).Face, THintFace::Symbol);
}

}  // namespace
}  // namespace lurax
