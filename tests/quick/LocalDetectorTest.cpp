// SPDX-License-Identifier: GPL-3.0-or-later
#include "quick/LocalDetector.h"

#include <gtest/gtest.h>

namespace {

const Detection kStripe {"Stripe key", "API Keys", "Stripe key", true};
const Detection kAws {"AWS access key", "API Keys", "AWS access key", true};
const Detection kGitHub {"GitHub token", "API Keys", "GitHub token", true};
const Detection kOpenAi {"OpenAI key", "API Keys", "OpenAI key", true};
const Detection kJwt {"JWT", "API Keys", "JWT", true};
const Detection kPan {"PAN card", "Personal", "PAN", true};
const Detection kIban {"IBAN", "Bank", "IBAN", true};
const Detection kCard {"Card number", "Bank", "Card number", true};
const Detection kEmail {"Email", "Personal", "Email", false};
const Detection kPhone {"Phone number", "Personal", "Phone", false};
const Detection kSecret {"Secret / token", "API Keys", "Secret", true};

struct Case
{
    const char *why;
    QString text;
    std::optional<Detection> expected;
};

void expectAll(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        const std::optional<Detection> got = LocalDetector::detect(c.text);
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << c.why;
        if (got && c.expected) {
            EXPECT_EQ(got->kind, c.expected->kind) << c.why;
            EXPECT_EQ(*got, *c.expected) << c.why;
        }
    }
}

QString repeated(const char *pattern, int length)
{
    QString text;
    while (text.size() < length)
        text += QString::fromLatin1(pattern);
    return text.left(length);
}

TEST(LocalDetectorTest, ProviderKeysAndTokens)
{
    const QString alnum36 = repeated("a1B2c3D4e5", 36);
    expectAll({
        {"stripe live secret", "sk_live_" + repeated("4eC39HqLyjWDarjt", 16), kStripe},
        {"stripe test publishable", "pk_test_TYooMQauvdEDq54NiTphI7jx", kStripe},
        {"stripe restricted", "rk_live_" + repeated("Ab3", 40), kStripe},
        {"stripe with fifteen characters", "sk_live_" + repeated("4eC39HqLyjWDarjt", 15),
         std::nullopt},
        {"stripe with an unknown mode", "sk_prod_" + repeated("4eC39HqLyjWDarjt", 16), kSecret},
        {"aws access key id", "AKIAIOSFODNN7EXAMPLE", kAws},
        {"aws key in lower case", "akiaiosfodnn7example", std::nullopt},
        {"aws key one short", "AKIAIOSFODNN7EXAMPL", std::nullopt},
        {"github classic", "ghp_" + alnum36, kGitHub},
        {"github server token", "ghs_" + alnum36 + "XYZ", kGitHub},
        {"github classic one short, no capital", "ghp_" + repeated("a1b2c3", 35), std::nullopt},
        {"github fine-grained", "github_pat_11ABCDEFG0_abcdefghijKLMNOP", kGitHub},
        {"openai project key", "sk-proj-" + repeated("Xy9_-", 40), kOpenAi},
        {"openai twenty characters", "sk-" + repeated("a_-9", 20), kOpenAi},
        {"openai nineteen characters", "sk-" + repeated("aB9", 19), std::nullopt},
        {"jwt",
         "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0."
         "dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U",
         kJwt},
        {"jwt with two segments", "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0", kSecret},
    });
}

TEST(LocalDetectorTest, IdentityAndBankNumbers)
{
    expectAll({
        {"pan", "ABCDE1234F", kPan},
        {"pan in lower case", "abcde1234f", std::nullopt},
        {"german iban", "DE89370400440532013000", kIban},
        {"british iban", "GB82WEST12345698765432", kIban},
        {"iban printed in groups, letters after the first", "GB82 WEST 1234 5698 7654 32", kIban},
        {"iban with a double space", "DE89  3704 0044 0532 0130 00", std::nullopt},
        {"iban in lower case", "de89370400440532013000", std::nullopt},
        {"card in groups of four", "4111 1111 1111 1111", kCard},
        {"card without separators", "4111111111111111", kCard},
        {"card with dashes", "5500-0000-0000-0004", kCard},
        {"amex 15 digits", "3782 822463 10005", kCard},
        {"card with a double space", "4111  1111 1111 1111", std::nullopt},
        {"twenty digits are no card", "12345678901234567890", std::nullopt},
        {"arabic-indic card digits",
         QString::fromUtf8("\u0664\u0661\u0661\u0661 \u0661\u0661\u0661\u0661 \u0661\u0661\u0661"
                           "\u0661 \u0661\u0661\u0661\u0661"),
         kCard},
        {"devanagari card digits", QString::fromUtf8("\u096A\u0967").repeated(8), kCard},
    });
}

TEST(LocalDetectorTest, ContactsComeAfterCards)
{
    expectAll({
        {"ten digits with a plus", "+4915112345", kPhone},
        {"international with spaces", "+49 30 1234567", kPhone},
        {"north american with brackets", "+1 (555) 123-4567", kPhone},
        {"twelve digits are a phone, not a card", "411111111111", kPhone},
        {"seven characters are too short", "5551234", std::nullopt},
        {"arabic-indic phone digits",
         QString::fromUtf8("+\u0664\u0669 \u0663\u0660 \u0661\u0662"
                           "\u0663\u0664\u0665\u0666\u0667"),
         std::nullopt},
        {"email", "jane.doe+news@example.co.uk", kEmail},
        {"email without a domain suffix", "jane@localhost", std::nullopt},
        {"email with a one-letter suffix", "jane@example.c", std::nullopt},
    });
}

TEST(LocalDetectorTest, FallbackNeedsTwentyFourMixedCharactersWithoutSpaces)
{
    const QString combining = QString::fromUtf8("e\u0301");
    expectAll({
        {"thirty random characters", "aB3dE5gH7jK9mN1pQ2rS4tU6vW8xY0", kSecret},
        {"same with a space", "aB3dE5gH7jK9mN1p Q2rS4tU6vW8xY0", std::nullopt},
        {"a tab is not a space", "aB3dE5gH7jK9mN1p\tQ2rS4tU6vW8xY0", kSecret},
        {"twenty-four", "Ab1" + repeated("x", 21), kSecret},
        {"twenty-three", "Ab1" + repeated("x", 20), std::nullopt},
        {"no digit", "Abc" + repeated("x", 30), std::nullopt},
        {"no capital", "ab1" + repeated("x", 30), std::nullopt},
        {"no small letter", "AB1" + repeated("X", 30), std::nullopt},
        {"23 user-perceived characters in 24 code units", "Ab1" + repeated("x", 19) + combining,
         std::nullopt},
        {"24 user-perceived characters", "Ab1" + repeated("x", 20) + combining, kSecret},
    });
}

TEST(LocalDetectorTest, SurroundingWhiteSpaceIsTrimmed)
{
    expectAll({
        {"three characters", "abc", std::nullopt},
        {"three characters padded", "  abc \n", std::nullopt},
        {"three composed characters", QString::fromUtf8("e\u0301e\u0301e\u0301"), std::nullopt},
        {"empty", "", std::nullopt},
        {"leading and trailing newline", "\nuser@example.com\n", kEmail},
        {"crlf and tabs", "\t AKIAIOSFODNN7EXAMPLE  \r\n", kAws},
        {"no-break spaces", QString::fromUtf8("\u00A0ABCDE1234F\u00A0"), kPan},
        {"an inner newline is kept", "AKIAIOSF\nODNN7EXAMPLE", std::nullopt},
    });
}

TEST(LocalDetectorTest, OnlyTextsUpToTheLimitAreExamined)
{
    const qsizetype limit = LocalDetector::kMaxDetectedLength;
    const QString longest = "Ab1" + repeated("x", int(limit) - 3);
    const QString jwt = "eyJ" + repeated("a", int(limit) / 2) + ".e30." + repeated("b", 40);
    expectAll({
        {"a secret at the limit", longest, kSecret},
        {"with white space around it", "  " + longest + "\n\n", kSecret},
        {"one character more", longest + "x", std::nullopt},
        {"a long token", jwt, kJwt},
        {"a pasted megabyte", repeated("Ab1", 1 << 20), std::nullopt},
    });
}

TEST(LocalDetectorTest, KindsTakeTheArticleOfTheirFirstSound)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Stripe key", "a Stripe key"},
        {"OpenAI key", "an OpenAI key"},
        {"AWS access key", "an AWS access key"}, // spelled out letter by letter
        {"SSH key", "an SSH key"},
        {"PAN card", "a PAN card"},
        {"UUID", "a UUID"},
    };
    for (const auto &[kind, spoken] : cases)
        EXPECT_EQ((Detection {kind, "Personal", kind, false}.kindWithArticle()), spoken);
}

} // namespace
