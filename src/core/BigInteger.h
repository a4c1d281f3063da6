#pragma once
// Signed integer of unbounded size for every amount that grows without limit (damage, health,
// gold, ruby, prices). Values that fit in 64 bits are kept as one; values up to INLINE_LIMBS
// limbs (640 bits, some 190 digits: the late game's gold and rubies) are kept in place as limbs,
// and only larger ones live in a heap GMP integer. GMP works on read-only views of the limbs and
// writes into one reused scratch integer, so copying and the arithmetic of a hit allocate nothing
// at any stage of the game. Division truncates toward zero. Conversions never throw: a failure
// is reported through `ok` and logged.
#include <compare>
#include <concepts>
#include <cstdint>
#include <gmp.h>
#include <optional>
#include <string>
#include <string_view>

namespace edgefall {

class BigInteger final {
  public:
    constexpr BigInteger() noexcept : m_Small(0) {}
    template <std::signed_integral T> constexpr BigInteger(T v) noexcept : m_Small(int64_t(v)) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>) BigInteger(T v)
    noexcept {
        if (uint64_t(v) <= uint64_t(INT64_MAX)) {
            m_Small = int64_t(v);
        } else {
            m_Form = Form::Limbs;
            m_Limbs[0] = mp_limb_t(v);
            m_LimbCount = 1;
        }
    }
    BigInteger(const BigInteger& o);
    BigInteger(BigInteger&& o) noexcept;
    BigInteger& operator=(const BigInteger& o);
    BigInteger& operator=(BigInteger&& o) noexcept;
    ~BigInteger() {
        if (m_Form == Form::Heap) mpz_clear(m_Big);
    }

    // Decimal text: optional white space, an optional sign, digits, optional white space.
    // nullopt for anything else (no message; IntegerUtil::Parse is the logging reader).
    static std::optional<BigInteger> TryParse(std::string_view text);
    // Truncates toward zero. A NaN or infinite input is a failure: *ok false, result 0, logged the
    // first time each kind is met (see NonFinite below).
    static BigInteger FromDouble(double value, bool* ok = nullptr);
    static BigInteger FromMpz(mpz_srcptr value);

    // Nearest double (ties to even); magnitudes beyond the double range give +-infinity.
    double ToDouble() const;
    // Fails (ok false, result 0) when the value is outside the 32-bit range.
    int32_t ToInt32(bool* ok = nullptr) const;
    int64_t ToInt64(bool* ok = nullptr) const;
    // Plain decimal digits, "-" in front of negatives, no separators.
    std::string ToString() const;
    // Writes the decimal digits (with "-") into out; returns the count, or 0 when it does not fit.
    size_t ToChars(char* out, size_t capacity) const;
    // Number of decimal digits of the magnitude (1 for 0).
    size_t DecimalDigits() const;

    int Sign() const noexcept {
        switch (m_Form) {
        case Form::Small:
            return (m_Small > 0) - (m_Small < 0);
        case Form::Limbs:
            return (m_LimbCount > 0) - (m_LimbCount < 0);
        case Form::Heap:
            break;
        }
        return mpz_sgn(m_Big);
    }
    bool IsZero() const noexcept { return m_Form == Form::Small && m_Small == 0; }
    bool FitsInt64() const noexcept { return m_Form == Form::Small; }

    static constexpr int INLINE_LIMBS = 10;

    BigInteger operator-() const;
    BigInteger& operator+=(const BigInteger& o);
    BigInteger& operator-=(const BigInteger& o);
    BigInteger& operator*=(const BigInteger& o);
    // Division by zero is logged and leaves 0: a guard, not a crash.
    BigInteger& operator/=(const BigInteger& o);
    BigInteger& operator%=(const BigInteger& o);

    friend BigInteger operator+(BigInteger a, const BigInteger& b) { return a += b; }
    friend BigInteger operator-(BigInteger a, const BigInteger& b) { return a -= b; }
    friend BigInteger operator*(BigInteger a, const BigInteger& b) { return a *= b; }
    friend BigInteger operator/(BigInteger a, const BigInteger& b) { return a /= b; }
    friend BigInteger operator%(BigInteger a, const BigInteger& b) { return a %= b; }

    friend bool operator==(const BigInteger& a, const BigInteger& b) noexcept { return Compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) noexcept {
        return Compare(a, b) <=> 0;
    }
    static int Compare(const BigInteger& a, const BigInteger& b) noexcept;

    static BigInteger Pow(const BigInteger& base, unsigned exponent);
    static BigInteger Abs(const BigInteger& v) { return v.Sign() < 0 ? -v : v; }
    static BigInteger Min(const BigInteger& a, const BigInteger& b) { return a < b ? a : b; }
    static BigInteger Max(const BigInteger& a, const BigInteger& b) { return a < b ? b : a; }

  private:
    friend struct MpzView;
    enum class Form : std::uint8_t { Small, Limbs, Heap };
    // Takes the value of z in the smallest form that holds it (z may be the scratch integer).
    void AssignMpz(mpz_srcptr z);
    // The GMP path of a binary operation, for values past 64 bits: *this = op(*this, o).
    BigInteger& ApplyMpz(const BigInteger& o, void (*op)(mpz_ptr, mpz_srcptr, mpz_srcptr));
    void ReleaseHeap() noexcept;
    // Copies o's small or limbs form (o not on the heap; *this holds nothing there).
    void CopyInline(const BigInteger& o) noexcept;
    // Moves o into *this (holding nothing on the heap); o is left a small zero if it was there.
    void StealFrom(BigInteger& o) noexcept;

    union {
        int64_t m_Small;
        mp_limb_t m_Limbs[INLINE_LIMBS]; // magnitude, least significant limb first
        mpz_t m_Big;
    };
    std::int32_t m_LimbCount = 0; // Limbs: used limbs, negative for a negative value
    Form m_Form = Form::Small;
};

// big x factor through double precision, truncated toward zero (sword damage, gold, prices).
BigInteger ScaleTrunc(const BigInteger& value, double factor);

// A run pushed past the double range meets non-finite values on every hit; the conversions log
// the first of each kind (NaN, +inf, -inf) per conversion and stay quiet after that.
namespace NonFinite {
enum class Site { FromDouble, Abbreviation, Count };
// True the first time `site` meets this kind of non-finite value in the run.
bool FirstOfKind(Site site, double value);
// Tests: as at process start, nothing reported yet.
void ForgetReported();
} // namespace NonFinite

} // namespace edgefall
