#pragma once
// CValue: the dynamically typed value of the script layer. It is undefined, an int, a float, a
// text, a list of ints, a list of floats or a reference to a framework object, and supports
// arithmetic, comparison, appending and a text form.
#include <cstdint>
#include <string>
#include <vector>

// A reference to a framework object as the script layer names it: kind tag, number, pointer.
struct CObjectRef {
    std::uint8_t tag = 0;
    std::uint16_t number = 0;
    void* pointer = nullptr;
};

class CValue {
public:
    enum Kind : std::uint8_t {
        Undefined = 0,
        Int = 1,
        Float = 2,
        Text = 3,
        IntList = 4,
        FloatList = 5,
        Object = 6
    };

    CValue() = default;
    CValue(const CValue&) = default;
    ~CValue() = default;

    // Every assignment clears all members first.
    CValue& operator=(const CValue& other);
    CValue& operator=(std::int32_t n);
    CValue& operator=(float f);
    CValue& operator=(const std::string& s);
    CValue& operator=(const std::vector<std::int32_t>& list);
    CValue& operator=(const std::vector<float>& list);
    CValue& operator=(const CObjectRef& ref);

    // Appending a text makes the value that text (kind text), keeping any text it had.
    CValue& operator+=(const std::string& s);

    CValue& operator+=(std::int32_t n) { return combine('+', n); }
    CValue& operator-=(std::int32_t n) { return combine('-', n); }
    CValue& operator*=(std::int32_t n) { return combine('*', n); }
    CValue& operator/=(std::int32_t n) { return combine('/', n); }
    CValue& operator+=(float f) { return combine('+', f); }
    CValue& operator-=(float f) { return combine('-', f); }
    CValue& operator*=(float f) { return combine('*', f); }
    CValue& operator/=(float f) { return combine('/', f); }
    CValue& operator+=(const CValue& v) { return combine('+', v); }
    CValue& operator-=(const CValue& v) { return combine('-', v); }
    CValue& operator*=(const CValue& v) { return combine('*', v); }
    CValue& operator/=(const CValue& v) { return combine('/', v); }

    CValue operator+(std::int32_t n) const { return combined('+', n); }
    CValue operator-(std::int32_t n) const { return combined('-', n); }
    CValue operator*(std::int32_t n) const { return combined('*', n); }
    CValue operator/(std::int32_t n) const { return combined('/', n); }
    CValue operator+(float f) const { return combined('+', f); }
    CValue operator-(float f) const { return combined('-', f); }
    CValue operator*(float f) const { return combined('*', f); }
    CValue operator/(float f) const { return combined('/', f); }
    CValue operator+(const std::string& s) const;
    CValue operator+(const CValue& v) const { return combined('+', v); }
    CValue operator-(const CValue& v) const { return combined('-', v); }
    CValue operator*(const CValue& v) const { return combined('*', v); }
    CValue operator/(const CValue& v) const { return combined('/', v); }

    bool operator==(std::int32_t n) const;
    bool operator==(float f) const;
    bool operator==(const CObjectRef& ref) const;
    bool operator==(const std::string& s) const;
    bool operator==(const std::vector<std::int32_t>& list) const;
    bool operator==(const std::vector<float>& list) const;
    bool operator==(const CValue& v) const;
    template <typename T>
    bool operator!=(const T& other) const {
        return !(*this == other);
    }

    // Ordering holds only between numbers (an int is converted when the other is a float);
    // anything else compares false.
    bool operator<(const CValue& v) const;
    bool operator<=(const CValue& v) const;
    bool operator>(const CValue& v) const { return v < *this; }
    bool operator>=(const CValue& v) const { return v <= *this; }

    std::string toString() const;

    std::int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string text;
    std::vector<std::int32_t> ints;
    std::vector<float> floats;
    std::uint8_t tag = 0;
    std::uint16_t objectNumber = 0;
    void* object = nullptr;
    std::uint8_t kind = Undefined;

private:
    void clear();
    CValue& combine(char op, std::int32_t n);
    CValue& combine(char op, float f);
    CValue& combine(char op, const CValue& v);
    template <typename Number>
    CValue combined(char op, Number n) const;
    CValue combined(char op, const CValue& v) const;
};
