#include "core/BigInteger.h"

#include "engine/Log.h"

#include <charconv>
#include <cmath>
#include <spdlog/fmt/fmt.h>
#include <vector>

namespace edgefall {
namespace {

// A read-only GMP view of a small value: no allocation.
struct SmallView {
    mp_limb_t limb;
    mpz_t z;
    explicit SmallView(int64_t v) {
        limb = v < 0 ? mp_limb_t(0) - mp_limb_t(v) : mp_limb_t(v);
        const mp_size_t n = v == 0 ? 0 : (v < 0 ? -1 : 1);
        mpz_roinit_n(z, &limb, n);
    }
};

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

BigInteger::BigInteger(const BigInteger& o) : m_IsBig(o.m_IsBig) {
    if (m_IsBig)
        mpz_init_set(m_Big, o.m_Big);
    else
        m_Small = o.m_Small;
}

BigInteger::BigInteger(BigInteger&& o) noexcept : m_IsBig(o.m_IsBig) {
    if (m_IsBig) {
        // Steal the limbs and leave o as a small zero.
        m_Big[0] = o.m_Big[0];
        o.m_IsBig = false;
        o.m_Small = 0;
    } else {
        m_Small = o.m_Small;
    }
}

BigInteger& BigInteger::operator=(const BigInteger& o) {
    if (this == &o) return *this;
    if (o.m_IsBig) {
        if (m_IsBig)
            mpz_set(m_Big, o.m_Big);
        else {
            mpz_init_set(m_Big, o.m_Big);
            m_IsBig = true;
        }
    } else {
        if (m_IsBig) mpz_clear(m_Big);
        m_IsBig = false;
        m_Small = o.m_Small;
    }
    return *this;
}

BigInteger& BigInteger::operator=(BigInteger&& o) noexcept {
    if (this == &o) return *this;
    if (m_IsBig) mpz_clear(m_Big);
    m_IsBig = o.m_IsBig;
    if (m_IsBig) {
        m_Big[0] = o.m_Big[0];
        o.m_IsBig = false;
        o.m_Small = 0;
    } else {
        m_Small = o.m_Small;
    }
    return *this;
}

void BigInteger::AssignMpz(mpz_srcptr z) {
    if (mpz_fits_slong_p(z)) {
        const int64_t v = mpz_get_si(z);
        if (m_IsBig) mpz_clear(m_Big);
        m_IsBig = false;
        m_Small = v;
        return;
    }
    if (m_IsBig) {
        if (z != m_Big) mpz_set(m_Big, z);
    } else {
        mpz_init_set(m_Big, z);
        m_IsBig = true;
    }
}

void BigInteger::Normalize() {
    if (m_IsBig && mpz_fits_slong_p(m_Big)) {
        const int64_t v = mpz_get_si(m_Big);
        mpz_clear(m_Big);
        m_IsBig = false;
        m_Small = v;
    }
}

BigInteger BigInteger::FromMpz(mpz_srcptr value) {
    BigInteger r;
    r.AssignMpz(value);
    return r;
}

std::optional<BigInteger> BigInteger::TryParse(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b]))
        ++b;
    while (e > b && IsSpace(text[e - 1]))
        --e;
    if (b == e) return std::nullopt;
    bool negative = false;
    if (text[b] == '+' || text[b] == '-') {
        negative = text[b] == '-';
        ++b;
    }
    if (b == e) return std::nullopt;
    for (size_t i = b; i < e; ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    const std::string_view digits = text.substr(b, e - b);
    if (digits.size() <= 18) {
        int64_t v = 0;
        for (char c : digits)
            v = v * 10 + (c - '0');
        return BigInteger(negative ? -v : v);
    }
    std::string buffer;
    buffer.reserve(digits.size() + 2);
    if (negative) buffer.push_back('-');
    buffer.append(digits);
    mpz_t z;
    mpz_init(z);
    mpz_set_str(z, buffer.c_str(), 10);
    BigInteger r = FromMpz(z);
    mpz_clear(z);
    return r;
}

BigInteger BigInteger::FromDouble(double value, bool* ok) {
    if (!std::isfinite(value)) {
        if (NonFinite::FirstOfKind(NonFinite::Site::FromDouble, value))
            Log::Error(fmt::format(
                "BigInteger::FromDouble - {} is not a finite number; using 0 (not logged again for {})",
                value, value));
        if (ok) *ok = false;
        return {};
    }
    if (ok) *ok = true;
    const double t = std::trunc(value);
    // 2^63 is exact in double; everything strictly inside fits an int64.
    if (t > -9223372036854775808.0 && t < 9223372036854775808.0) return BigInteger(int64_t(t));
    mpz_t z;
    mpz_init_set_d(z, t);
    BigInteger r = FromMpz(z);
    mpz_clear(z);
    return r;
}

double BigInteger::ToDouble() const {
    if (!m_IsBig) return double(m_Small); // round to nearest
    const size_t bits = mpz_sizeinbase(m_Big, 2);
    if (bits <= 53) return mpz_get_d(m_Big);
    // mpz_get_d truncates: keep 54 bits plus a sticky bit and round to nearest even by hand.
    mpz_t a;
    mpz_init(a);
    mpz_abs(a, m_Big);
    const mp_bitcnt_t shift = bits - 54;
    const bool sticky = mpz_scan1(a, 0) < shift;
    mpz_tdiv_q_2exp(a, a, shift);
    uint64_t q = mpz_get_ui(a);
    mpz_clear(a);
    const bool half = q & 1u;
    q >>= 1;
    if (half && (sticky || (q & 1u))) ++q;
    const double magnitude = std::ldexp(double(q), int(std::min<size_t>(shift + 1, 1 << 20)));
    return mpz_sgn(m_Big) < 0 ? -magnitude : magnitude;
}

int32_t BigInteger::ToInt32(bool* ok) const {
    if (!m_IsBig && m_Small >= INT32_MIN && m_Small <= INT32_MAX) {
        if (ok) *ok = true;
        return int32_t(m_Small);
    }
    if (ok) *ok = false;
    return 0;
}

int64_t BigInteger::ToInt64(bool* ok) const {
    if (ok) *ok = !m_IsBig;
    return m_IsBig ? 0 : m_Small;
}

size_t BigInteger::DecimalDigits() const {
    if (!m_IsBig) {
        uint64_t m = m_Small < 0 ? uint64_t(0) - uint64_t(m_Small) : uint64_t(m_Small);
        size_t n = 1;
        while (m >= 10) {
            m /= 10;
            ++n;
        }
        return n;
    }
    // mpz_sizeinbase may be one too large for base 10; count exactly from the text.
    char buffer[256];
    size_t n = ToChars(buffer, sizeof buffer);
    if (n > 0) return n - (buffer[0] == '-');
    std::string s = ToString();
    return s.size() - (s[0] == '-');
}

size_t BigInteger::ToChars(char* out, size_t capacity) const {
    if (!m_IsBig) {
        auto [end, ec] = std::to_chars(out, out + capacity, m_Small);
        return ec == std::errc() ? size_t(end - out) : 0;
    }
    const size_t need = mpz_sizeinbase(m_Big, 10) + 2; // sign and terminator
    if (need > capacity) return 0;
    mpz_get_str(out, 10, m_Big);
    return std::char_traits<char>::length(out);
}

std::string BigInteger::ToString() const {
    char buffer[64];
    if (!m_IsBig) return std::string(buffer, ToChars(buffer, sizeof buffer));
    std::string s(mpz_sizeinbase(m_Big, 10) + 2, '\0');
    mpz_get_str(s.data(), 10, m_Big);
    s.resize(std::char_traits<char>::length(s.c_str()));
    return s;
}

BigInteger BigInteger::operator-() const {
    if (!m_IsBig && m_Small != INT64_MIN) return BigInteger(-m_Small);
    BigInteger r;
    mpz_t z;
    if (m_IsBig)
        mpz_init_set(z, m_Big);
    else {
        SmallView v(m_Small);
        mpz_init_set(z, v.z);
    }
    mpz_neg(z, z);
    r.AssignMpz(z);
    mpz_clear(z);
    return r;
}

BigInteger& BigInteger::ApplyMpz(const BigInteger& o, void (*op)(mpz_ptr, mpz_srcptr, mpz_srcptr)) {
    SmallView a(m_IsBig ? 0 : m_Small), b(o.m_IsBig ? 0 : o.m_Small);
    mpz_t r;
    mpz_init(r);
    op(r, m_IsBig ? m_Big : a.z, o.m_IsBig ? o.m_Big : b.z);
    AssignMpz(r);
    mpz_clear(r);
    return *this;
}

BigInteger& BigInteger::operator+=(const BigInteger& o) {
    if (!m_IsBig && !o.m_IsBig) {
        int64_t r;
        if (!__builtin_add_overflow(m_Small, o.m_Small, &r)) {
            m_Small = r;
            return *this;
        }
    }
    return ApplyMpz(o, mpz_add);
}

BigInteger& BigInteger::operator-=(const BigInteger& o) {
    if (!m_IsBig && !o.m_IsBig) {
        int64_t r;
        if (!__builtin_sub_overflow(m_Small, o.m_Small, &r)) {
            m_Small = r;
            return *this;
        }
    }
    return ApplyMpz(o, mpz_sub);
}

BigInteger& BigInteger::operator*=(const BigInteger& o) {
    if (!m_IsBig && !o.m_IsBig) {
        int64_t r;
        if (!__builtin_mul_overflow(m_Small, o.m_Small, &r)) {
            m_Small = r;
            return *this;
        }
    }
    return ApplyMpz(o, mpz_mul);
}

BigInteger& BigInteger::operator/=(const BigInteger& o) {
    if (o.IsZero()) {
        Log::Error("BigInteger - division by zero; using 0");
        return *this = BigInteger();
    }
    if (!m_IsBig && !o.m_IsBig && !(m_Small == INT64_MIN && o.m_Small == -1)) {
        m_Small /= o.m_Small; // C++ division truncates toward zero
        return *this;
    }
    return ApplyMpz(o, mpz_tdiv_q);
}

BigInteger& BigInteger::operator%=(const BigInteger& o) {
    if (o.IsZero()) {
        Log::Error("BigInteger - remainder by zero; using 0");
        return *this = BigInteger();
    }
    if (!m_IsBig && !o.m_IsBig) {
        m_Small = o.m_Small == -1 ? 0 : m_Small % o.m_Small;
        return *this;
    }
    return ApplyMpz(o, mpz_tdiv_r);
}

int BigInteger::Compare(const BigInteger& a, const BigInteger& b) noexcept {
    if (!a.m_IsBig && !b.m_IsBig) return (a.m_Small > b.m_Small) - (a.m_Small < b.m_Small);
    SmallView va(a.m_IsBig ? 0 : a.m_Small), vb(b.m_IsBig ? 0 : b.m_Small);
    const int c = mpz_cmp(a.m_IsBig ? a.m_Big : va.z, b.m_IsBig ? b.m_Big : vb.z);
    return (c > 0) - (c < 0);
}

BigInteger BigInteger::Pow(const BigInteger& base, unsigned exponent) {
    SmallView v(base.m_IsBig ? 0 : base.m_Small);
    mpz_t r;
    mpz_init(r);
    mpz_pow_ui(r, base.m_IsBig ? base.m_Big : v.z, exponent);
    BigInteger out = FromMpz(r);
    mpz_clear(r);
    return out;
}

namespace NonFinite {
namespace {
// [site][NaN, +inf, -inf]
bool s_Reported[size_t(Site::Count)][3] = {};
} // namespace

bool FirstOfKind(Site site, double value) {
    const int kind = std::isnan(value) ? 0 : (value > 0 ? 1 : 2);
    bool& reported = s_Reported[size_t(site)][kind];
    if (reported) return false;
    reported = true;
    return true;
}

void ForgetReported() {
    for (auto& site : s_Reported)
        for (bool& kind : site)
            kind = false;
}
} // namespace NonFinite

BigInteger ScaleTrunc(const BigInteger& value, double factor) {
    return BigInteger::FromDouble(value.ToDouble() * factor);
}

} // namespace edgefall
