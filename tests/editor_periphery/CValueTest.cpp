// Arithmetic, comparison, conversion and text form of the script value.
#include "editor/framework/script/CValue.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// Each helper builds its value through the assignment operator instead of setting fields, so every
// test below also runs the clearing that assignment does before it stores a new kind.
CValue intValue(int n) {
    CValue v;
    v = n;
    return v;
}
CValue floatValue(float f) {
    CValue v;
    v = f;
    return v;
}
CValue textValue(const std::string& s) {
    CValue v;
    v = s;
    return v;
}
CValue intList(std::vector<int> l) {
    CValue v;
    v = l;
    return v;
}
CValue floatList(std::vector<float> l) {
    CValue v;
    v = l;
    return v;
}

// This default state is what the later tests use as the undefined operand: CValue{} on either side
// of an operator, or as the right side of a comparison.
TEST(CValue, NewValueIsUndefinedAndEmpty) {
    CValue v;
    EXPECT_EQ(v.kind, CValue::Undefined);
    EXPECT_EQ(v.intValue, 0);
    EXPECT_EQ(v.floatValue, 0.0f);
    EXPECT_TRUE(v.text.empty() && v.ints.empty() && v.floats.empty());
    EXPECT_EQ(v.tag, 0);
    EXPECT_EQ(v.objectNumber, 0);
    EXPECT_EQ(v.object, nullptr);
}

// Each assignment is checked for dropping what the previous kind left behind. After an int, the
// old text is empty. After the object reference is replaced by a float list, tag and intValue are
// back to 0.
TEST(CValue, AssignmentClearsFirst) {
    CValue v = textValue("abc");
    v = 5;
    EXPECT_EQ(v.kind, CValue::Int);
    EXPECT_TRUE(v.text.empty());
    int target = 0;
    // The three braces fill an object reference. Its middle number also becomes intValue, as the
    // next check shows.
    v = CObjectRef{12, 7, &target};
    EXPECT_EQ(v.kind, CValue::Object);
    EXPECT_EQ(v.intValue, 7);  // the number doubles as the int
    EXPECT_EQ(v.object, &target);
    v = std::vector<float>{1.5f};
    EXPECT_EQ(v.kind, CValue::FloatList);
    EXPECT_EQ(v.tag, 0);
    EXPECT_EQ(v.intValue, 0);
    v = v;  // self-assignment keeps everything
    EXPECT_EQ(v.floats.size(), 1u);
    // The list assignment left text empty, so this stores an empty text. The check is that the
    // kind still becomes Text when the source is a member of the value itself.
    v = v.text;  // assigning the value's own text
    EXPECT_EQ(v.kind, CValue::Text);
}

// An undefined left side takes the kind of the plain number. An Int combined with a float turns
// into a Float and zeroes intValue: 7 * 0.5 gives Float 3.5, int 0.
TEST(CValue, CompoundWithPlainNumbers) {
    CValue a;
    a += 2.5f;
    EXPECT_EQ(a.kind, CValue::Float);
    EXPECT_FLOAT_EQ(a.floatValue, 2.5f);
    CValue b;
    b += 3;
    EXPECT_EQ(b.kind, CValue::Int);
    EXPECT_EQ(b.intValue, 3);

    CValue c = intValue(7);
    c *= 0.5f;
    EXPECT_EQ(c.kind, CValue::Float);
    EXPECT_FLOAT_EQ(c.floatValue, 3.5f);
    EXPECT_EQ(c.intValue, 0);

    // For a text, only += has an effect, and it appends the number's text form: "x" + 12 gives
    // "x12", then + 0.25 gives "x120.25".
    CValue t = textValue("x");
    t += 12;
    EXPECT_EQ(t.text, "x12");
    t += 0.25f;
    EXPECT_EQ(t.text, "x120.25");
    t -= 4;  // only appending changes a text
    t *= 2.0f;
    EXPECT_EQ(t.text, "x120.25");

    // A list ignores a plain number: adding 5 leaves {1, 2} as it was.
    CValue list = intList({1, 2});
    list += 5;
    EXPECT_EQ(list.ints, (std::vector<int>{1, 2}));

    struct Case {
        int left;
        char op;
        int right;
        int expected;
    };
    // The 7 / 2 and -7 / 2 rows show that integer division truncates toward zero: 3 and -3, not
    // -4.
    const Case cases[] = {
        {7, '+', 5, 12},
        {7, '-', 9, -2},
        {7, '*', 6, 42},
        {7, '/', 2, 3},
        {-7, '/', 2, -3},
        {7, '/', 0, 0},               // division by zero gives 0
        {INT_MIN, '/', -1, INT_MIN},  // the one quotient that does not fit wraps
        {INT_MAX, '+', 1, INT_MIN},
    };
    for (const Case& k : cases) {
        CValue v = intValue(k.left);
        switch (k.op) {
            case '+': v += k.right; break;
            case '-': v -= k.right; break;
            case '*': v *= k.right; break;
            default: v /= k.right; break;
        }
        EXPECT_EQ(v.intValue, k.expected) << k.left << k.op << k.right;
        EXPECT_EQ(v.kind, CValue::Int);
    }
    // The zero-divisor rule for ints does not carry over here: a Float divided by int 0 becomes
    // infinity rather than 0.
    CValue f = floatValue(1.0f);
    f /= 0;  // float division follows IEEE
    EXPECT_TRUE(std::isinf(f.floatValue));
}

// An undefined left side takes a full copy of the right value, kind and text included.
TEST(CValue, CompoundWithValues) {
    CValue u;
    u += textValue("copy");
    EXPECT_EQ(u.kind, CValue::Text);
    EXPECT_EQ(u.text, "copy");

    // 3 - 0.5 turns the Int into Float 2.5. The later *= Int 2 keeps it a Float, giving 5.0.
    CValue i = intValue(3);
    i -= floatValue(0.5f);
    EXPECT_EQ(i.kind, CValue::Float);
    EXPECT_FLOAT_EQ(i.floatValue, 2.5f);
    EXPECT_EQ(i.intValue, 0);
    i *= intValue(2);
    EXPECT_FLOAT_EQ(i.floatValue, 5.0f);

    // The text grows "n=" → "n=4" → "n=41.5" → "n=41.5!". A text on the right of -= changes
    // nothing.
    CValue t = textValue("n=");
    t += intValue(4);
    t += floatValue(1.5f);
    t += textValue("!");
    EXPECT_EQ(t.text, "n=41.5!");
    t -= textValue("?");
    EXPECT_EQ(t.text, "n=41.5!");

    // Lists combine element by element over the shorter length, and the left side keeps its tail:
    // {1,2,3} + {10,20} gives {11,22,3}. Dividing that by {0,2,1} gives 11/0 → 0, 22/2 → 11, 3/1 →
    // 3.
    CValue list = intList({1, 2, 3});
    list += intList({10, 20});
    EXPECT_EQ(list.ints, (std::vector<int>{11, 22, 3}));
    list /= intList({0, 2, 1});
    EXPECT_EQ(list.ints, (std::vector<int>{0, 11, 3}));
    // The left list's length is kept: {1,2} * {3,4,5} gives {3,8}.
    CValue fl = floatList({1, 2});
    fl *= floatList({3, 4, 5});
    EXPECT_EQ(fl.floats, (std::vector<float>{3, 8}));
    fl += intList({1, 1});  // mixed lists: unchanged
    EXPECT_EQ(fl.floats, (std::vector<float>{3, 8}));
    // An Int with a text on the right is left unchanged, just as mixed list kinds are.
    CValue n = intValue(1);
    n += textValue("x");
    EXPECT_EQ(n.kind, CValue::Int);
    EXPECT_EQ(n.intValue, 1);
}

// Unlike the compound forms, which leave the left value alone, a combination these operators do
// not support returns an Undefined value.
TEST(CValue, TwoOperandOperators) {
    EXPECT_EQ((intValue(2) + 3).intValue, 5);
    EXPECT_EQ((intValue(9) / 0).intValue, 0);
    EXPECT_FLOAT_EQ((intValue(2) * 1.5f).floatValue, 3.0f);
    EXPECT_EQ((textValue("a") + 1).text, "a1");
    EXPECT_EQ((textValue("a") - 1).kind, CValue::Undefined);
    EXPECT_EQ((intList({1}) + 1).kind, CValue::Undefined);
    EXPECT_EQ((textValue("a") + std::string("b")).text, "ab");
    // An Int plus a string drops the number: the result is a Text holding only "b".
    const CValue justText = intValue(5) + std::string("b");
    EXPECT_EQ(justText.kind, CValue::Text);
    EXPECT_EQ(justText.text, "b");

    const CValue ii = intValue(7) - intValue(10);
    EXPECT_EQ(ii.kind, CValue::Int);
    EXPECT_EQ(ii.intValue, -3);
    const CValue fi = floatValue(1.5f) + intValue(2);
    EXPECT_EQ(fi.kind, CValue::Float);
    EXPECT_FLOAT_EQ(fi.floatValue, 3.5f);
    const CValue intf = intValue(1) / floatValue(4.0f);
    EXPECT_FLOAT_EQ(intf.floatValue, 0.25f);
    EXPECT_EQ((intValue(1) / intValue(0)).intValue, 0);
    EXPECT_EQ((textValue("v") + floatValue(0.5f)).text, "v0.5");
    EXPECT_EQ((intValue(1) + textValue("v")).kind, CValue::Undefined);
    EXPECT_EQ(CValue{}.operator+(intValue(1)).kind, CValue::Undefined);
    // The result is only as long as the shorter list: {1,2,3} + {1,1} gives {2,3}, whereas +=
    // keeps the left's tail.
    const CValue lists = intList({1, 2, 3}) + intList({1, 1});
    EXPECT_EQ(lists.ints, (std::vector<int>{2, 3}));
    EXPECT_EQ((floatList({1}) - floatList({0.5f, 9})).floats, (std::vector<float>{0.5f}));
}

TEST(CValue, Comparisons) {
    EXPECT_TRUE(intValue(2) == 2);
    EXPECT_TRUE(floatValue(2.0f) == 2);  // the float member matches
    EXPECT_TRUE(intValue(2) == 2.0f);
    EXPECT_FALSE(intValue(2) == floatValue(2.0f));  // the right kind decides: floats 0 vs 2
    EXPECT_TRUE(intValue(2) != floatValue(2.0f));
    EXPECT_TRUE(floatValue(2.0f) == floatValue(2.0f));
    EXPECT_TRUE(textValue("a") == std::string("a"));
    EXPECT_TRUE(textValue("a") == textValue("a"));
    // List equality compares only the common prefix, so a longer list equals its own prefix.
    EXPECT_TRUE(intList({1, 2, 3}) == intList({1, 2}));  // over the shorter length
    EXPECT_TRUE(intList({1, 2}) == (std::vector<int>{1, 2, 9}));
    EXPECT_FALSE(intList({1, 2}) == (std::vector<int>{1, 3}));
    EXPECT_TRUE(floatList({0.5f}) == floatList({0.5f, 1}));
    EXPECT_FALSE(intValue(0) == CValue{});  // undefined right side: never equal
    // Reference equality compares the two numbers and ignores the pointer: a null pointer equals
    // &other when both numbers match.
    CValue ref;
    ref = CObjectRef{12, 4, nullptr};
    int other = 0;
    EXPECT_TRUE(ref == (CObjectRef{12, 4, &other}));
    EXPECT_FALSE(ref == (CObjectRef{12, 5, nullptr}));

    // Ordering mixes Int and Float numerically: 1 < 1.5, and 2.5 >= 2.
    EXPECT_TRUE(intValue(1) < intValue(2));
    EXPECT_TRUE(intValue(1) < floatValue(1.5f));
    EXPECT_TRUE(floatValue(2.5f) >= intValue(2));
    EXPECT_TRUE(intValue(2) <= intValue(2));
    EXPECT_FALSE(intValue(3) > intValue(3));
    EXPECT_FALSE(textValue("a") < intValue(3));  // not numbers: false both ways
    EXPECT_FALSE(intValue(3) >= textValue("a"));
}

// Floats print with three significant digits, switching to exponent form for 1234.5. Each list
// element is followed by ", ", the last one included.
TEST(CValue, TextForm) {
    struct Case {
        CValue value;
        const char* text;
    };
    // An undefined value that carries an object number prints it in parentheses, followed by a
    // word that depends on the tag.
    CValue undefinedRef;
    undefinedRef.objectNumber = 5;
    undefinedRef.tag = 12;
    CValue ref;
    ref = CObjectRef{3, 9, nullptr};
    CValue noWord;
    noWord = CObjectRef{6, 1, nullptr};
    // An object reference prints only a parenthesised word, or nothing at all for some reference
    // numbers.
    const Case cases[] = {
        {CValue{}, "Undefined"},
        {undefinedRef, "Undefined(5)(ent)"},
        {intValue(-42), "-42"},
        {floatValue(3.14159f), "3.14"},
        {floatValue(1234.5f), "1.23e+03"},
        {textValue("hello"), "hello"},
        {intList({1, 2}), "1, 2, "},
        {floatList({0.5f, 2}), "0.5, 2, "},
        {ref, "(bmap)"},
        {noWord, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.toString(), c.text);
}

}  // namespace
