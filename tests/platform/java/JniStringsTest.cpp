/*
 * Checks the conversions between Java strings and UTF-8 texts in both directions, for single texts
 * and for arrays. One table pairs each text's UTF-8 bytes with its UTF-16 units, and the fixture
 * builds the Java side straight from the UTF-16, so a single-text conversion is compared with a
 * string it did not make itself. Null, malformed and non-string input have tests of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JavaVmFixture.h"
#include "engine/jni/JniStrings.h"

using testing_support::JavaVmTest;

namespace {

// One text in both encodings. utf16.size() counts code units, as Java's String.length() does: the
// text outside the BMP has 6 characters but 8 units, since each of its two rare characters takes a
// surrogate pair, and 12 bytes in UTF-8.
struct TextCase {
    const char* label;
    std::string utf8;
    std::u16string utf16;
};

const std::vector<TextCase>& textCases() {
    // The entry with the embedded NUL gives its length, 3, because a string built from the bare
    // literal would end at the NUL and hold only "a".
    static const std::vector<TextCase> cases = {
        {"empty", "", u""},
        {"ascii", "api_user=velto_plimbo&lang=jp", u"api_user=velto_plimbo&lang=jp"},
        {"japanese", "ハートを送りました。友達にありがとう！", u"ハートを送りました。友達にありがとう！"},
        {"price", "¥120", u"¥120"},
        {"outside the BMP", "ok \xF0\x9F\x98\x80 \xF0\xA0\xAE\xB7", u"ok \U0001F600 \U00020BB7"},
        {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    return cases;
}

TEST_F(JavaVmTest, TextsBecomeTheJavaStringsOfTheSameCharacters) {
    for (const TextCase& text : textCases()) {
        SCOPED_TRACE(text.label);
        jstring converted = engine::toJavaString(env_, text.utf8);
        ASSERT_NE(converted, nullptr);
        jstring expected = javaStringFromUtf16(text.utf16);
        // A conversion that stopped at the NUL in "a\0b" would give length 1 here instead of 3.
        EXPECT_EQ(javaLength(converted), static_cast<jint>(text.utf16.size()));
        EXPECT_TRUE(javaEquals(converted, expected));
        env_->DeleteLocalRef(converted);
        env_->DeleteLocalRef(expected);
    }
}

TEST_F(JavaVmTest, JavaStringsBecomeTheirUtf8Texts) {
    for (const TextCase& text : textCases()) {
        SCOPED_TRACE(text.label);
        jstring java = javaStringFromUtf16(text.utf16);
        // Starts at the opposite of the expected answer, so the check below passes only if the
        // conversion really writes the flag.
        bool wasNull = true;
        EXPECT_EQ(engine::toStdString(env_, java, &wasNull), text.utf8);
        EXPECT_FALSE(wasNull);
        env_->DeleteLocalRef(java);
    }
}

TEST_F(JavaVmTest, ANullJavaStringReadsAsEmptyAndSaysSo) {
    bool wasNull = false;
    EXPECT_EQ(engine::toStdString(env_, nullptr, &wasNull), "");
    EXPECT_TRUE(wasNull);
    // The flag is optional: without it, a null string can't be told from an empty one.
    EXPECT_EQ(engine::toStdString(env_, nullptr), "");
}

TEST_F(JavaVmTest, MalformedUtf8BecomesReplacementCharacters) {
    // 0xFF never occurs in UTF-8, and 0xC3 opens a two-byte sequence that the end of the text cuts
    // short; each becomes one U+FFFD. The literal is split because "\xFFb" would take the b as
    // another hex digit.
    jstring converted = engine::toJavaString(env_, "a\xFF" "b\xC3");
    jstring expected = javaStringFromUtf16(u"a\uFFFDb\uFFFD");
    EXPECT_TRUE(javaEquals(converted, expected));
    env_->DeleteLocalRef(converted);
    env_->DeleteLocalRef(expected);
}

TEST_F(JavaVmTest, ATextListBecomesAJavaStringArrayInOrder) {
    const std::vector<std::vector<std::string>> lists = {
        {},
        {"gem_pack_01"},
        {"gem_pack_01", "", "コイン 1000", std::string("x\0y", 3)},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.size());
        jobjectArray array = engine::toJavaStringArray(env_, list);
        ASSERT_NE(array, nullptr);
        ASSERT_EQ(env_->GetArrayLength(array), static_cast<jsize>(list.size()));
        for (std::size_t i = 0; i < list.size(); ++i) {
            jobject element = env_->GetObjectArrayElement(array, static_cast<jsize>(i));
            // The expected element comes from the single-text conversion, so this proves order and
            // agreement between the two, while the table tests above prove the characters.
            jstring expected = engine::toJavaString(env_, list[i]);
            EXPECT_TRUE(javaEquals(element, expected)) << i;
            env_->DeleteLocalRef(element);
            env_->DeleteLocalRef(expected);
        }
        bool wasNull = true;
        EXPECT_EQ(engine::toStringVector(env_, array, &wasNull), list);
        EXPECT_FALSE(wasNull);
        env_->DeleteLocalRef(array);
    }
}

TEST_F(JavaVmTest, AJavaStringArrayReadsNullsAndStrangersAsEmptyTexts) {
    jclass objectClass = env_->FindClass("java/lang/Object");
    // An array of Object, not String: storing the Integer in a String array would raise an
    // ArrayStoreException.
    jobjectArray array = env_->NewObjectArray(4, objectClass, nullptr);
    jstring first = javaStringFromUtf16(u"¥120");
    jstring last = javaStringFromUtf16(u"¥360");
    jclass integerClass = env_->FindClass("java/lang/Integer");
    // AllocObject skips the constructor, which is enough here because only the object's class
    // matters.
    jobject number = env_->AllocObject(integerClass);
    env_->SetObjectArrayElement(array, 0, first);
    // element 1 stays null
    env_->SetObjectArrayElement(array, 2, number);
    env_->SetObjectArrayElement(array, 3, last);

    EXPECT_EQ(engine::toStringVector(env_, array), (std::vector<std::string>{"¥120", "", "", "¥360"}));

    for (jobject ref : {static_cast<jobject>(array), static_cast<jobject>(objectClass), static_cast<jobject>(first),
                        static_cast<jobject>(last), static_cast<jobject>(integerClass), number}) {
        env_->DeleteLocalRef(ref);
    }
}

TEST_F(JavaVmTest, ANullJavaStringArrayReadsAsEmptyAndSaysSo) {
    bool wasNull = false;
    EXPECT_TRUE(engine::toStringVector(env_, nullptr, &wasNull).empty());
    EXPECT_TRUE(wasNull);
}

}  // namespace
