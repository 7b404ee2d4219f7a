/*
 * Implements CValue's behaviour. Assignments reset every member through clear, then set one member
 * and the kind. Compound operators change the value in place through the combine overloads, chosen
 * by the current kind, while binary operators build a new value through combined. Int arithmetic
 * goes through intOp, which wraps to 32 bits, and float arithmetic through floatOp. Lists combine
 * element by element over the shorter length. Equality and ordering pick the compared members by
 * kind, and toString renders through a classic-locale stream and appends a tag word.
 */
#include "editor/framework/script/CValue.h"

#include <algorithm>
#include <iomanip>
#include <locale>
#include <sstream>

namespace {

// Integer arithmetic that wraps instead of overflowing, and gives 0 for a division by zero
// instead of stopping the program.
std::int32_t intOp(char op, std::int32_t a, std::int32_t b) {
    // Widening to 64 bits makes every sum, difference and product exact, since any product of two
    // int32 values fits.
    const std::int64_t x = a, y = b;
    std::int64_t r = 0;
    switch (op) {
        case '+': r = x + y; break;
        case '-': r = x - y; break;
        case '*': r = x * y; break;
        // Any operator other than + - * divides. INT32_MIN / -1 gives 2147483648 here, which wraps
        // back to INT32_MIN.
        default: r = y == 0 ? 0 : x / y; break;
    }
    // Going through the unsigned types keeps the low 32 bits: INT32_MAX + 1 comes out as
    // INT32_MIN.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(r)));
}

float floatOp(char op, float a, float b) {
    switch (op) {
        case '+': return a + b;
        case '-': return a - b;
        case '*': return a * b;
        // Unlike intOp, a zero divisor is not treated specially here.
        default: return a / b;
    }
}

template <typename T, typename Op>
void elementwise(std::vector<T>& left, const std::vector<T>& right, Op op) {
    // Extra left elements stay as they are: {1, 2, 3} + {10} gives {11, 2, 3}.
    const std::size_t n = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < n; ++i)
        left[i] = op(left[i], right[i]);
}

template <typename T>
bool agreeOverShorter(const std::vector<T>& a, const std::vector<T>& b) {
    // A list equals any list it is a prefix of: {1, 2} matches {1, 2, 3}, and an empty list
    // matches every list.
    const std::size_t n = std::min(a.size(), b.size());
    return std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), b.begin());
}

std::ostringstream classicStream() {
    std::ostringstream out;
    // The classic locale gives "." as the decimal point and no digit grouping, whatever the global
    // locale is.
    out.imbue(std::locale::classic());
    return out;
}

// Numbers appended to a text: ints in decimal, floats in the stream's default notation.
template <typename Number>
std::string numberText(Number n) {
    std::ostringstream out = classicStream();
    out << n;
    return out.str();
}

// toString appends this word; tags not listed here add nothing.
const char* tagWord(std::uint8_t tag) {
    switch (tag) {
        case 1: return "(text)";
        case 2: return "(panel)";
        case 3: return "(bmap)";
        case 4: return "(func)";
        case 5: return "(var)";
        case 7: return "(line)";
        case 12: return "(ent)";
        default: return nullptr;
    }
}

bool isNumber(const CValue& v) {
    return v.kind == CValue::Int || v.kind == CValue::Float;
}

}  // namespace

// Only drops the object pointer; nothing is released through it.
void CValue::clear() {
    intValue = 0;
    floatValue = 0.0f;
    text.clear();
    ints.clear();
    floats.clear();
    tag = 0;
    objectNumber = 0;
    object = nullptr;
    kind = Undefined;
}

CValue& CValue::operator=(const CValue& other) {
    if (this != &other) {
        intValue = other.intValue;
        floatValue = other.floatValue;
        text = other.text;
        ints = other.ints;
        floats = other.floats;
        tag = other.tag;
        objectNumber = other.objectNumber;
        object = other.object;
        kind = other.kind;
    }
    return *this;
}

CValue& CValue::operator=(std::int32_t n) {
    clear();
    intValue = n;
    kind = Int;
    return *this;
}

CValue& CValue::operator=(float f) {
    clear();
    floatValue = f;
    kind = Float;
    return *this;
}

CValue& CValue::operator=(const std::string& s) {
    std::string copy = s;  // s may be this value's own text
    clear();
    text = std::move(copy);
    kind = Text;
    return *this;
}

CValue& CValue::operator=(const std::vector<std::int32_t>& list) {
    // Copied first because the list may be this value's own ints, which clear would empty.
    std::vector<std::int32_t> copy = list;
    clear();
    ints = std::move(copy);
    kind = IntList;
    return *this;
}

CValue& CValue::operator=(const std::vector<float>& list) {
    std::vector<float> copy = list;
    clear();
    floats = std::move(copy);
    kind = FloatList;
    return *this;
}

CValue& CValue::operator=(const CObjectRef& ref) {
    clear();
    tag = ref.tag;
    objectNumber = ref.number;
    object = ref.pointer;
    // intValue mirrors the number, so comparing against an int compares against the object number.
    intValue = ref.number;
    kind = Object;
    return *this;
}

CValue& CValue::operator+=(const std::string& s) {
    // Copied first for the same reason as assignment. The tag and object fields are left as they
    // were.
    const std::string appended = s;
    intValue = 0;
    floatValue = 0.0f;
    ints.clear();
    floats.clear();
    text += appended;
    kind = Text;
    return *this;
}

CValue& CValue::combine(char op, std::int32_t n) {
    switch (kind) {
        case Undefined:
        case Int:
            // Undefined counts as 0, so Undefined -= 3 becomes the Int -3.
            intValue = intOp(op, kind == Undefined ? 0 : intValue, n);
            kind = Int;
            break;
        case Float: floatValue = floatOp(op, floatValue, static_cast<float>(n)); break;
        // A text only takes '+'; other operators, lists and objects leave the value unchanged.
        case Text:
            if (op == '+')
                text += numberText(n);
            break;
        default: break;
    }
    return *this;
}

CValue& CValue::combine(char op, float f) {
    switch (kind) {
        case Undefined:
        case Int:
            // The int is promoted: Int 7 /= 2.0f gives Float 3.5.
            floatValue = floatOp(op, kind == Undefined ? 0.0f : static_cast<float>(intValue), f);
            intValue = 0;
            kind = Float;
            break;
        case Float: floatValue = floatOp(op, floatValue, f); break;
        case Text:
            if (op == '+')
                text += numberText(f);
            break;
        default: break;
    }
    return *this;
}

CValue& CValue::combine(char op, const CValue& v) {
    // Undefined takes the right value whole, whatever the operator: Undefined -= 5 gives 5, not
    // -5.
    if (kind == Undefined)
        return *this = v;
    if (kind == Int && v.kind == Int)
        return combine(op, v.intValue);
    if ((kind == Int || kind == Float) && v.kind == Float)
        return combine(op, v.floatValue);
    // The Int overload converts the int to float, so the value stays Float.
    if (kind == Float && v.kind == Int)
        return combine(op, v.intValue);
    if (kind == Text && op == '+') {
        if (v.kind == Int)
            text += numberText(v.intValue);
        else if (v.kind == Float)
            text += numberText(v.floatValue);
        else if (v.kind == Text)
            text += v.text;
        return *this;
    }
    // Other kind pairs fall through and leave the value unchanged.
    if (kind == IntList && v.kind == IntList)
        elementwise(ints, v.ints, [op](std::int32_t a, std::int32_t b) { return intOp(op, a, b); });
    else if (kind == FloatList && v.kind == FloatList)
        elementwise(floats, v.floats, [op](float a, float b) { return floatOp(op, a, b); });
    return *this;
}

template <typename Number>
CValue CValue::combined(char op, Number n) const {
    CValue result;
    // Text, lists and objects give Undefined, except text with '+'. An Undefined value goes on
    // through combine and becomes a number.
    if (kind >= Text) {
        if (kind == Text && op == '+')
            result = text + numberText(n);
        return result;
    }
    result = *this;
    result.combine(op, n);
    return result;
}

CValue CValue::operator+(const std::string& s) const {
    CValue result;
    // A value that is not text yields just s.
    result = kind == Text ? text + s : s;
    return result;
}

CValue CValue::combined(char op, const CValue& v) const {
    CValue result;
    // Pairs that match no branch give Undefined. Unlike +=, Undefined + Int is Undefined.
    if (kind == Int && v.kind == Int) {
        result = intOp(op, intValue, v.intValue);
    } else if (isNumber(*this) && isNumber(v)) {
        const float a = kind == Int ? static_cast<float>(intValue) : floatValue;
        const float b = v.kind == Int ? static_cast<float>(v.intValue) : v.floatValue;
        result = floatOp(op, a, b);
    } else if (kind == Text && op == '+' && (isNumber(v) || v.kind == Text)) {
        result = text;
        result.combine('+', v);
    } else if ((kind == IntList && v.kind == IntList) || (kind == FloatList && v.kind == FloatList)) {
        result = *this;
        result.combine(op, v);
        // combine keeps the longer left tail, so truncating gives the shorter length: {1, 2, 3} +
        // {10} gives {11}.
        result.ints.resize(std::min(ints.size(), v.ints.size()));
        result.floats.resize(std::min(floats.size(), v.floats.size()));
    }
    return result;
}

bool CValue::operator==(std::int32_t n) const {
    // Either member may match. A Float 0.5 has intValue 0, so it equals 0.
    return intValue == n || floatValue == static_cast<float>(n);
}

bool CValue::operator==(float f) const {
    return floatValue == f || static_cast<float>(intValue) == f;
}

bool CValue::operator==(const CObjectRef& ref) const {
    // The object pointer is not compared.
    return tag == ref.tag && objectNumber == ref.number;
}

bool CValue::operator==(const std::string& s) const {
    return text == s;
}

bool CValue::operator==(const std::vector<std::int32_t>& list) const {
    return agreeOverShorter(ints, list);
}

bool CValue::operator==(const std::vector<float>& list) const {
    return agreeOverShorter(floats, list);
}

bool CValue::operator==(const CValue& v) const {
    // The right value's kind decides which members are compared.
    switch (v.kind) {
        case Int: return intValue == v.intValue;
        case Float: return floatValue == v.floatValue;
        case Text: return text == v.text;
        case IntList: return agreeOverShorter(ints, v.ints);
        case FloatList: return agreeOverShorter(floats, v.floats);
        // An Undefined or Object on the right compares false.
        default: return false;
    }
}

namespace {

// Orders two numbers: ints as ints, an int against a float as floats. False for anything else.
template <typename Compare>
bool orderNumbers(const CValue& a, const CValue& b, Compare compare) {
    if (!isNumber(a) || !isNumber(b))
        return false;
    if (a.kind == CValue::Int && b.kind == CValue::Int)
        return compare(a.intValue, b.intValue);
    // A mixed pair is compared as floats.
    return compare(a.kind == CValue::Int ? static_cast<float>(a.intValue) : a.floatValue,
                   b.kind == CValue::Int ? static_cast<float>(b.intValue) : b.floatValue);
}

}  // namespace

bool CValue::operator<(const CValue& v) const {
    return orderNumbers(*this, v, [](auto x, auto y) { return x < y; });
}

bool CValue::operator<=(const CValue& v) const {
    return orderNumbers(*this, v, [](auto x, auto y) { return x <= y; });
}

std::string CValue::toString() const {
    std::ostringstream out = classicStream();
    switch (kind) {
        case Undefined:
            out << "Undefined";
            if (objectNumber != 0)
                out << "(" << objectNumber << ")";
            break;
        case Int: out << intValue; break;
        // Three significant digits: 3.14159 prints as "3.14". List elements use the stream's
        // default precision.
        case Float: out << std::setprecision(3) << floatValue; break;
        case Text: out << text; break;
        case IntList:
            // Every element is followed by ", ", so {1, 2} prints "1, 2, " and an empty list
            // prints nothing.
            for (std::int32_t n : ints)
                out << n << ", ";
            break;
        case FloatList:
            for (float f : floats)
                out << f << ", ";
            break;
        // An Object prints only its tag word, such as "(ent)" for tag 12.
        default: break;
    }
    if (const char* word = tagWord(tag))
        out << word;
    return out.str();
}

// These explicit instantiations are needed because the template is defined here but used by the
// header's inline operators.
template CValue CValue::combined<std::int32_t>(char, std::int32_t) const;
template CValue CValue::combined<float>(char, float) const;
