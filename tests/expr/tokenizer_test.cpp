/*
 * Checks how expression text is cut into tokens, with the type, value, position and length of
 * each. Render turns a token list into one line, so a whole input can be compared with a single
 * string. Parse and Next take a flag: false throws a ParseException at the first error, true
 * recovers and goes on, and the error table runs the same text both ways. Positions and lengths
 * count UTF-16 units although the text is UTF-8.
 */
#include "expr/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/utf8.h"
#include "expr/parse_exception.h"

namespace {

using Tarvexa::ParseException;
using Tarvexa::Internal::Tokenizer;
using Tarvexa::Types::CompilerToken;
using Tarvexa::Types::TokenType;

// "Type:value@position+length" per token (":value" only when there is a value).
std::string Render(const std::vector<CompilerToken>& tokens) {
  std::string out;
  for (const CompilerToken& token : tokens) {
    if (!out.empty()) out += ' ';
    out += Tarvexa::Types::TokenTypeName(token.Type());
    // Tests for the presence of a value, not for its length: an empty literal renders as
    // "String:@0+2", an operator as "Not@0+1".
    if (token.Value()) out += ":" + *token.Value();
    out += "@" + std::to_string(token.Position()) + "+" + std::to_string(token.Length());
  }
  return out;
}

// The flag asks for recovery, so a lone '=' comes out as a Symbol where strict mode would throw.
std::string Lenient(const std::string& text) { return Render(Tokenizer(text).Parse(true)); }

// --- Operators: every form, its type and its length; longer forms win. ---------------

struct OperatorCase {
  const char* text;
  TokenType type;
  int length;
};

class OperatorTokens : public testing::TestWithParam<OperatorCase> {};

// The operator starts at 2, after "x ", and the y follows one space after its end. For "!=@i" with
// length 4 the y must stand at 7. An operator read in pieces would give more than three tokens,
// which the size check stops before the indexing.
TEST_P(OperatorTokens, ReadsTypePositionAndLength) {
  const OperatorCase& c = GetParam();
  // Surrounded by symbols so that the operator's position and its end are both checked.
  const std::string text = std::string("x ") + c.text + " y";
  const auto tokens = Tokenizer(text).Parse(false);
  ASSERT_EQ(tokens.size(), 3u) << Render(tokens);
  EXPECT_EQ(tokens[1].Type(), c.type) << Render(tokens);
  EXPECT_EQ(tokens[1].Position(), 2);
  EXPECT_EQ(tokens[1].Length(), c.length);
  EXPECT_FALSE(tokens[1].Value().has_value());
  EXPECT_EQ(tokens[2].Position(), 3 + c.length);
}

// Operators that begin alike are listed together, such as "!", "!=", "!=@" and "!=@i": each must
// be read whole, not as its shorter start. The cases have no name function because test names
// cannot hold these symbols, so GoogleTest numbers them.
INSTANTIATE_TEST_SUITE_P(
    Table, OperatorTokens,
    testing::Values(
        OperatorCase{"(", TokenType::OpenBracket, 1}, OperatorCase{")", TokenType::CloseBracket, 1},
        OperatorCase{"{", TokenType::ArrayStart, 1}, OperatorCase{"}", TokenType::ArrayEnd, 1},
        OperatorCase{"[", TokenType::IndexerStart, 1}, OperatorCase{"]", TokenType::IndexerEnd, 1},
        OperatorCase{",", TokenType::ArrayDelimiter, 1},
        OperatorCase{".", TokenType::PropertyAccess, 1}, OperatorCase{"+", TokenType::Plus, 1},
        OperatorCase{"-", TokenType::Minus, 1}, OperatorCase{"*", TokenType::Multiply, 1},
        OperatorCase{"/", TokenType::Divide, 1}, OperatorCase{"%", TokenType::Modulo, 1},
        OperatorCase{"!=@i", TokenType::NotContainsI, 4},
        OperatorCase{"!=@", TokenType::NotContains, 3},
        OperatorCase{"!=i", TokenType::NotEqualsI, 3}, OperatorCase{"!=", TokenType::NotEquals, 2},
        OperatorCase{"!~", TokenType::NotRegexp, 2}, OperatorCase{"!", TokenType::Not, 1},
        OperatorCase{"==i", TokenType::EqualsI, 3}, OperatorCase{"==", TokenType::Equals, 2},
        OperatorCase{"=>", TokenType::Lambda, 2}, OperatorCase{"=@i", TokenType::ContainsI, 3},
        OperatorCase{"=@", TokenType::Contains, 2}, OperatorCase{"=~", TokenType::Regexp, 2},
        OperatorCase{"&&", TokenType::And, 2}, OperatorCase{"||", TokenType::Or, 2},
        OperatorCase{"<=", TokenType::LessThanEquals, 2},
        OperatorCase{"<<", TokenType::ShiftLeft, 2}, OperatorCase{"<", TokenType::LessThan, 1},
        OperatorCase{">=", TokenType::GreaterThanEquals, 2},
        OperatorCase{">>", TokenType::ShiftRight, 2},
        OperatorCase{">", TokenType::GreaterThan, 1}));

// --- Whole inputs: words, strings, adjacency and positions. ------------------------------

struct SequenceCase {
  const char* name;
  std::string text;
  // In the form Render gives, with the tokens separated by one space.
  const char* tokens;
};

class TokenSequences : public testing::TestWithParam<SequenceCase> {};

TEST_P(TokenSequences, ProducesTokens) {
  const SequenceCase& c = GetParam();
  EXPECT_EQ(Lenient(c.text), c.tokens) << c.text;
}

// Whole numbers are Long up to 2147483647 and ULong from 2147483648; leading zeros stay in the
// value. A word that starts with a digit keeps its dots, so "1.a" is one Symbol while "a.b" splits
// in three. A string's length covers its quotes and backslashes but its value does not: "ab\"c" in
// double quotes takes 7 units for a value of 4. A backslash before another character is dropped
// and the character kept. Without a closing quote the string runs to the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Table, TokenSequences,
    testing::Values(
        // Operators glued to their operands; an 'i' after == is always the suffix.
        SequenceCase{"EqualsISuffixWins", "a==ib", "Symbol:a@0+1 EqualsI@1+3 Symbol:b@4+1"},
        SequenceCase{"NotContainsIGlued", "a!=@ib", "Symbol:a@0+1 NotContainsI@1+4 Symbol:b@5+1"},
        SequenceCase{"NotBeforeWord", "!done", "Not@0+1 Symbol:done@1+4"},
        SequenceCase{"LongestMatchLeftToRight", "<<=>>=",
                     "ShiftLeft@0+2 Lambda@2+2 GreaterThanEquals@4+2"},
        SequenceCase{"WhitespaceKinds", " \t\r\na", "Symbol:a@4+1"},
        SequenceCase{"Empty", "", ""},
        SequenceCase{"WordEndsAtDelimiters", "f(x,y)-z",
                     "Symbol:f@0+1 OpenBracket@1+1 Symbol:x@2+1 ArrayDelimiter@3+1 Symbol:y@4+1 "
                     "CloseBracket@5+1 Minus@6+1 Symbol:z@7+1"},
        SequenceCase{"TildeAndAtAreWordCharacters", "a~b@c", "Symbol:a~b@c@0+5"},
        SequenceCase{"QuoteEndsWord", "x'y'", "Symbol:x@0+1 String:y@1+3"},
        // Word types.
        SequenceCase{"LongAtInt32Max", "2147483647", "Long:2147483647@0+10"},
        SequenceCase{"ULongAboveInt32Max", "2147483648", "ULong:2147483648@0+10"},
        SequenceCase{"ULongElevenDigits", "10000000000", "ULong:10000000000@0+11"},
        SequenceCase{"LongNineDigits", "999999999", "Long:999999999@0+9"},
        SequenceCase{"LongTenDigitsLeadingZero", "0999999999", "Long:0999999999@0+10"},
        SequenceCase{"Double", "1.5", "Double:1.5@0+3"},
        SequenceCase{"DoubleTwoDots", "1.5.3", "Double:1.5.3@0+5"},
        SequenceCase{"DigitWordKeepsDot", "1.a", "Symbol:1.a@0+3"},
        SequenceCase{"PropertyAccessSplits", "a.b",
                     "Symbol:a@0+1 PropertyAccess@1+1 Symbol:b@2+1"},
        SequenceCase{"BoolAnyCase", "True FALSE", "Bool:True@0+4 Bool:FALSE@5+5"},
        SequenceCase{"NullAnyCase", "NULL", "Null:NULL@0+4"},
        SequenceCase{"NearKeywords", "truex nil", "Symbol:truex@0+5 Symbol:nil@6+3"},
        // Strings.
        SequenceCase{"EscapedDoubleQuote", R"("ab\"c")", R"(String:ab"c@0+7)"},
        SequenceCase{"EscapedSingleQuote", R"('it\'s')", "String:it's@0+7"},
        SequenceCase{"EscapedBackslash", R"("a\\b")", R"(String:a\b@0+6)"},
        SequenceCase{"OtherEscapeDropped", R"("a\qb\'")", "String:aqb'@0+8"},
        SequenceCase{"OtherQuoteIsText", R"('say "hi"' "it's")",
                     R"(String:say "hi"@0+10 String:it's@11+6)"},
        SequenceCase{"EmptyString", R"("")", "String:@0+2"},
        SequenceCase{"LoneFinalQuote", "x \"", "Symbol:x@0+1 String:@2+1"},
        SequenceCase{"UnterminatedRunsToEnd", "\"abc", "String:abc@0+4"},
        SequenceCase{"UnterminatedAfterBackslash", "'ab\\", "String:ab@0+4"},
        SequenceCase{"OperatorsInsideString", "'a && b' == x",
                     "String:a && b@0+8 Equals@9+2 Symbol:x@12+1"},
        // Positions count UTF-16 units: U+1F600 and U+20BB7 take two, U+00E9 one.
        SequenceCase{"EmojiWord", "\xF0\x9F\x98\x80 a", "Symbol:\xF0\x9F\x98\x80@0+2 Symbol:a@3+1"},
        SequenceCase{"AstralBeforeOperator", "\xF0\xA0\xAE\xB7==x",
                     "Symbol:\xF0\xA0\xAE\xB7@0+2 Equals@2+2 Symbol:x@4+1"},
        SequenceCase{"AstralInsideString", "'\xC3\xA9\xF0\xA0\xAE\xB7' x",
                     "String:\xC3\xA9\xF0\xA0\xAE\xB7@0+5 Symbol:x@6+1"},
        // Malformed UTF-8 reads as U+FFFD, one unit per bad byte.
        SequenceCase{"InvalidByteInWord", "a\xFF" "b == 1",
                     "Symbol:a\xEF\xBF\xBD" "b@0+3 Equals@4+2 Long:1@7+1"},
        SequenceCase{"InvalidByteInString", "'\xC3' x", "String:\xEF\xBF\xBD@0+3 Symbol:x@4+1"},
        SequenceCase{"TruncatedSequenceAtEnd", "ab\xE2\x82",
                     "Symbol:ab\xEF\xBF\xBD\xEF\xBF\xBD@0+4"}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

// Places bad bytes inside a word, inside a quoted string and as a word of their own, since each of
// these paths must replace them before the value is stored.
TEST(TokenizerUtf8, ValuesOfMalformedInputAreValidUtf8) {
  // A stray continuation byte, an overlong '/', an encoded surrogate.
  const std::string text = "w\x80x 'a\xC0\xAF' \xED\xA0\x80";
  for (const CompilerToken& token : Tokenizer(text).Parse(true))
    EXPECT_TRUE(Engine::Utf8::IsValid(token.ValueText())) << token.ToString();
}

// --- Errors: strict mode throws, recovery keeps going. -------------------------------

struct ErrorCase {
  const char* name;
  std::string text;
  // The bare message, without the position that what() appends.
  const char* message;
  // The offset strict mode reports, in UTF-16 units; it need not be where the faulty token starts.
  int position;
  // What Render gives for the same text when the tokenizer recovers.
  const char* recovered;
};

class TokenizerErrors : public testing::TestWithParam<ErrorCase> {};

// Strict mode must throw with the exact message and place, and the same text must then give the
// recovered tokens. Without ADD_FAILURE, a parse that does not throw would slip past the catch
// block unnoticed.
TEST_P(TokenizerErrors, StrictThrowsAndRecoveryContinues) {
  const ErrorCase& c = GetParam();
  try {
    Tokenizer(c.text).Parse(false);
    ADD_FAILURE() << "no exception for " << c.text;
  } catch (const ParseException& e) {
    EXPECT_EQ(e.Text(), c.message);
    EXPECT_EQ(e.Position(), c.position);
    EXPECT_EQ(std::string(e.what()),
              std::string(c.message) + ", Position: " + std::to_string(c.position));
  }
  EXPECT_EQ(Lenient(c.text), c.recovered);
}

// A half-written operator is reported one unit after its first character, where the second was
// expected: the '=' of "x = 1" is at 2, the error at 3. For "a=" that is the end of the text. An
// unterminated string is reported at the last unit of the text, which after an emoji is the second
// half of its pair: it takes units 7 and 8, so the error is at 8. Recovery turns the lone
// character into a Symbol and keeps the open string as it stands.
INSTANTIATE_TEST_SUITE_P(
    Table, TokenizerErrors,
    testing::Values(
        ErrorCase{"SingleEquals", "x = 1", "Must be '=', '~' or '@' after '='.", 3,
                  "Symbol:x@0+1 Symbol:=@2+1 Long:1@4+1"},
        ErrorCase{"EqualsAtEnd", "a=", "Must be '=', '~' or '@' after '='.", 2,
                  "Symbol:a@0+1 Symbol:=@1+1"},
        ErrorCase{"SingleAmpersand", "a & b", "Must be '&' after '&'.", 3,
                  "Symbol:a@0+1 Symbol:&@2+1 Symbol:b@4+1"},
        ErrorCase{"SingleBar", "a |b", "Must be '|' after '|'.", 3,
                  "Symbol:a@0+1 Symbol:|@2+1 Symbol:b@3+1"},
        ErrorCase{"ErrorAfterAstral", "\xF0\x9F\x98\x80&", "Must be '&' after '&'.", 3,
                  "Symbol:\xF0\x9F\x98\x80@0+2 Symbol:&@2+1"},
        ErrorCase{"UnterminatedString", "\"abc", "Unexpected string termination.", 3,
                  "String:abc@0+4"},
        ErrorCase{"UnterminatedEndsWithAstral", "x == 'a\xF0\x9F\x98\x80",
                  "Unexpected string termination.", 8,
                  "Symbol:x@0+1 Equals@2+2 String:a\xF0\x9F\x98\x80@5+4"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// Next reads one token per call, so a caller has already received a, == and b when the single '&'
// throws. Parse could not show this, because its exception leaves the caller without a list.
TEST(TokenizerLaziness, DeliversTokensBeforeTheError) {
  Tokenizer tokenizer("a == b & c");
  std::vector<CompilerToken> tokens;
  EXPECT_THROW(
      {
        while (auto token = tokenizer.Next(false)) tokens.push_back(*token);
      },
      ParseException);
  EXPECT_EQ(Render(tokens), "Symbol:a@0+1 Equals@2+2 Symbol:b@5+1");
}

// The trailing space gives no token, so the second call already finds the end. The third makes
// sure that reading on past the end stays empty and does not start over, which loops that call
// Next until it returns nothing can build on.
TEST(TokenizerLaziness, EndsWithNothingAndStaysThere) {
  Tokenizer tokenizer("a ");
  ASSERT_TRUE(tokenizer.Next(true).has_value());
  EXPECT_FALSE(tokenizer.Next(true).has_value());
  EXPECT_FALSE(tokenizer.Next(true).has_value());
}

}  // namespace
