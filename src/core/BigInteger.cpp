/*
 * Keeps an integer of any size in one of three forms: an int64, a few limbs inside the object, or
 * a GMP integer on the heap. Arithmetic tries the int64 path first and otherwise views both
 * operands as GMP values, writes the result into a scratch integer and stores it through
 * AssignMpz. That step picks the smallest form that fits, so a value not in the Small form lies
 * outside the int64 range, and the conversions rely on this. Doubles that are not finite become 0
 * and are logged once per kind and site.
 */
#include "core/BigInteger.h"

#include "engine/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <spdlog/fmt/fmt.h>
#include <vector>

namespace edgefall {

// A read-only GMP view of any form: no allocation. Lives as long as the value it views is
// unchanged.
struct MpzView {
    mp_limb_t limb = 0;
    mpz_t z;
    explicit MpzView(const BigInteger& v) {
        switch (v.m_Form) {
        case BigInteger::Form::Small: {
            const int64_t s = v.m_Small;
            // Negated as unsigned, because -INT64_MIN does not fit an int64: 0 - 2^63 wraps to
            // 2^63, the right magnitude. The sign goes into the size argument below, and zero has
            // size 0.
            limb = s < 0 ? mp_limb_t(0) - mp_limb_t(s) : mp_limb_t(s);
            mpz_roinit_n(z, &limb, s == 0 ? 0 : (s < 0 ? -1 : 1));
            return;
        }
        case BigInteger::Form::Limbs:
            mpz_roinit_n(z, v.m_Limbs, v.m_LimbCount);
            return;
        case BigInteger::Form::Heap:
            // The limbs still belong to v, so this view must not clear or write them; that is why
            // it has no destructor.
            z[0] = v.m_Big[0]; // a shallow copy, read only
            return;
        }
    }
    MpzView(const MpzView&) = delete; // z may point into this very view
    MpzView& operator=(const MpzView&) = delete;
    mpz_srcptr get() const { return z; }
};

namespace {

// Where every GMP result is written before it takes its own form: it keeps the room of the
// largest result so far, so steady play allocates nothing.
mpz_ptr Scratch() {
    struct Holder {
        mpz_t z;
        Holder() { mpz_init(z); }
        ~Holder() { mpz_clear(z); }
    };
    // One per thread. The next operation on the thread overwrites it, so a result must be stored
    // by AssignMpz or FromMpz before anything else asks for the scratch.
    thread_local Holder holder;
    return holder.z;
}

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

// Expects o not to be in the Heap form and this object to own no heap limbs; it overwrites the
// form without freeing anything.
void BigInteger::CopyInline(const BigInteger& o) noexcept {
    m_Form = o.m_Form;
    m_LimbCount = o.m_LimbCount;
    if (m_Form == Form::Small)
        m_Small = o.m_Small;
    else
        std::copy_n(o.m_Limbs, std::abs(m_LimbCount), m_Limbs);
}

void BigInteger::StealFrom(BigInteger& o) noexcept {
    if (o.m_Form != Form::Heap) {
        CopyInline(o);
        return;
    }
    // Take the heap limbs and leave o as a small zero.
    m_Form = Form::Heap;
    m_Big[0] = o.m_Big[0];
    // Both objects now point to the same limbs. Changing o's form leaves a single owner, so they
    // are not freed twice.
    o.m_Form = Form::Small;
    o.m_Small = 0;
}

BigInteger::BigInteger(const BigInteger& o) {
    if (o.m_Form != Form::Heap) {
        CopyInline(o);
        return;
    }
    mpz_init_set(m_Big, o.m_Big);
    m_Form = Form::Heap;
}

BigInteger::BigInteger(BigInteger&& o) noexcept {
    StealFrom(o);
}

void BigInteger::ReleaseHeap() noexcept {
    if (m_Form == Form::Heap) mpz_clear(m_Big);
    m_Form = Form::Small;
    m_Small = 0;
}

BigInteger& BigInteger::operator=(const BigInteger& o) {
    if (this == &o) return *this;
    if (o.m_Form != Form::Heap) {
        ReleaseHeap();
        CopyInline(o);
    } else if (m_Form == Form::Heap) {
        // Both sides are on the heap, so the limbs already allocated here are reused where they
        // are large enough.
        mpz_set(m_Big, o.m_Big);
    } else {
        mpz_init_set(m_Big, o.m_Big);
        m_Form = Form::Heap;
    }
    return *this;
}

BigInteger& BigInteger::operator=(BigInteger&& o) noexcept {
    // Without this check, ReleaseHeap would free a heap value and set it to zero before it could
    // be moved.
    if (this == &o) return *this;
    ReleaseHeap();
    StealFrom(o);
    return *this;
}

void BigInteger::AssignMpz(mpz_srcptr z) {
    if (mpz_fits_slong_p(z)) {
        // Read before ReleaseHeap, since z may be this object's own heap integer.
        const int64_t v = mpz_get_si(z);
        ReleaseHeap();
        m_Small = v;
        return;
    }
    const size_t n = mpz_size(z);
    if (n <= size_t(INLINE_LIMBS)) {
        // z never aliases these limbs: GMP writes only into the scratch or a heap integer.
        const mp_limb_t* limbs = mpz_limbs_read(z);
        const int sign = mpz_sgn(z);
        mp_limb_t copy[INLINE_LIMBS];
        std::copy_n(limbs, n, copy);
        ReleaseHeap();
        std::copy_n(copy, n, m_Limbs);
        // The count carries the sign, as GMP's own size field does: a negative value of two limbs
        // is stored as -2. Readers take std::abs of it for the length.
        m_LimbCount = sign < 0 ? -int32_t(n) : int32_t(n);
        m_Form = Form::Limbs;
        return;
    }
    if (m_Form == Form::Heap) {
        if (z != m_Big) mpz_set(m_Big, z);
    } else {
        mpz_init_set(m_Big, z);
        m_Form = Form::Heap;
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
    // Checked here because mpz_set_str would accept white space between the digits. Empty text and
    // a lone sign have already been turned away.
    for (size_t i = b; i < e; ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    const std::string_view digits = text.substr(b, e - b);
    // 18 digits reach at most 10^18 - 1, which fits an int64; 19 digits may not. Longer text with
    // leading zeros takes the GMP path and still ends up Small if its value fits.
    if (digits.size() <= 18) {
        int64_t v = 0;
        for (char c : digits)
            v = v * 10 + (c - '0');
        return BigInteger(negative ? -v : v);
    }
    std::string buffer;
    buffer.reserve(digits.size() + 2);
    // A plus sign is left out, since mpz_set_str does not accept one.
    if (negative) buffer.push_back('-');
    buffer.append(digits);
    mpz_ptr z = Scratch();
    mpz_set_str(z, buffer.c_str(), 10);
    return FromMpz(z);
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
    // Drops the fraction toward zero, so -2.7 gives -2. Exactly -2^63 fails the strict test below,
    // but AssignMpz still stores it as Small.
    const double t = std::trunc(value);
    // 2^63 is exact in double; everything strictly inside fits an int64.
    if (t > -9223372036854775808.0 && t < 9223372036854775808.0) return BigInteger(int64_t(t));
    mpz_ptr z = Scratch();
    mpz_set_d(z, t);
    return FromMpz(z);
}

double BigInteger::ToDouble() const {
    if (m_Form == Form::Small) return double(m_Small); // round to nearest
    const MpzView view(*this);
    mpz_srcptr z = view.get();
    const size_t bits = mpz_sizeinbase(z, 2);
    if (bits <= 53) return mpz_get_d(z);
    // mpz_get_d truncates: keep 54 bits plus a sticky bit and round to nearest even by hand,
    // read straight from the limbs.
    const mp_bitcnt_t shift = bits - 54;
    const size_t n = mpz_size(z);
    const mp_limb_t* limbs = mpz_limbs_read(z);
    const size_t at = size_t(shift / GMP_NUMB_BITS);
    const unsigned offset = unsigned(shift % GMP_NUMB_BITS);
    uint64_t q = uint64_t(limbs[at] >> offset);
    if (offset != 0 && at + 1 < n) q |= uint64_t(limbs[at + 1]) << (GMP_NUMB_BITS - offset);
    q &= (uint64_t(1) << 54) - 1;
    bool sticky = offset != 0 && (limbs[at] & ((mp_limb_t(1) << offset) - 1)) != 0;
    for (size_t i = 0; i < at && !sticky; ++i)
        sticky = limbs[i] != 0;
    const bool half = q & 1u;
    q >>= 1;
    // A tie goes to the even neighbour: 2^64 + 2^11 has its half bit set and nothing below it, so
    // it rounds down to 2^64. One more sets sticky and rounds up to 2^64 + 4096.
    if (half && (sticky || (q & 1u))) ++q;
    // The cap keeps the exponent within an int; anything near it is far past the range of a double
    // and comes out as infinity.
    const double magnitude = std::ldexp(double(q), int(std::min<size_t>(shift + 1, 1 << 20)));
    return mpz_sgn(z) < 0 ? -magnitude : magnitude;
}

int32_t BigInteger::ToInt32(bool* ok) const {
    if (m_Form == Form::Small && m_Small >= INT32_MIN && m_Small <= INT32_MAX) {
        if (ok) *ok = true;
        return int32_t(m_Small);
    }
    if (ok) *ok = false;
    return 0;
}

int64_t BigInteger::ToInt64(bool* ok) const {
    const bool small = m_Form == Form::Small;
    // No range check is needed: a value that fits an int64 is always in the Small form.
    if (ok) *ok = small;
    return small ? m_Small : 0;
}

size_t BigInteger::DecimalDigits() const {
    if (m_Form == Form::Small) {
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
    // Zero means the text may not fit the buffer; the string below then does the same count. The
    // minus sign is not a digit.
    if (n > 0) return n - (buffer[0] == '-');
    std::string s = ToString();
    return s.size() - (s[0] == '-');
}

// Returns the length written, or 0 if there is no room. The Small form writes no terminator, so
// callers must go by the length. The other forms need room for the terminator and for GMP's
// estimate, which can be one digit too high.
size_t BigInteger::ToChars(char* out, size_t capacity) const {
    if (m_Form == Form::Small) {
        auto [end, ec] = std::to_chars(out, out + capacity, m_Small);
        return ec == std::errc() ? size_t(end - out) : 0;
    }
    const MpzView view(*this);
    const size_t need = mpz_sizeinbase(view.get(), 10) + 2; // sign and terminator
    if (need > capacity) return 0;
    mpz_get_str(out, 10, view.get());
    return std::char_traits<char>::length(out);
}

std::string BigInteger::ToString() const {
    char buffer[64];
    if (m_Form == Form::Small) return std::string(buffer, ToChars(buffer, sizeof buffer));
    const MpzView view(*this);
    std::string s(mpz_sizeinbase(view.get(), 10) + 2, '\0');
    mpz_get_str(s.data(), 10, view.get());
    // The size above is an upper bound, so the unused end is cut off at the terminator.
    s.resize(std::char_traits<char>::length(s.c_str()));
    return s;
}

BigInteger BigInteger::operator-() const {
    // INT64_MIN has no int64 counterpart, so it goes through GMP and becomes 2^63.
    if (m_Form == Form::Small && m_Small != INT64_MIN) return BigInteger(-m_Small);
    const MpzView v(*this);
    mpz_ptr r = Scratch();
    mpz_neg(r, v.get());
    return FromMpz(r);
}

BigInteger& BigInteger::ApplyMpz(const BigInteger& o, void (*op)(mpz_ptr, mpz_srcptr, mpz_srcptr)) {
    // The views stay valid because op writes only to the scratch and this object changes last.
    // That also makes x *= x work, where both views show the same value.
    const MpzView a(*this), b(o);
    mpz_ptr r = Scratch();
    op(r, a.get(), b.get());
    AssignMpz(r);
    return *this;
}

BigInteger& BigInteger::operator+=(const BigInteger& o) {
    if (m_Form == Form::Small && o.m_Form == Form::Small) {
        int64_t r;
        // The sum goes to r, so on overflow m_Small is still intact for the GMP path: INT64_MAX +
        // 1 is then computed again as 2^63.
        if (!__builtin_add_overflow(m_Small, o.m_Small, &r)) {
            m_Small = r;
            return *this;
        }
    }
    return ApplyMpz(o, mpz_add);
}

BigInteger& BigInteger::operator-=(const BigInteger& o) {
    if (m_Form == Form::Small && o.m_Form == Form::Small) {
        int64_t r;
        if (!__builtin_sub_overflow(m_Small, o.m_Small, &r)) {
            m_Small = r;
            return *this;
        }
    }
    return ApplyMpz(o, mpz_sub);
}

BigInteger& BigInteger::operator*=(const BigInteger& o) {
    if (m_Form == Form::Small && o.m_Form == Form::Small) {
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
    // INT64_MIN / -1 is 2^63 and overflows, so it is left to GMP. mpz_tdiv_q also truncates toward
    // zero, so both paths give -3 for -7 / 2.
    if (m_Form == Form::Small && o.m_Form == Form::Small && !(m_Small == INT64_MIN && o.m_Small == -1)) {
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
    if (m_Form == Form::Small && o.m_Form == Form::Small) {
        // The remainder by -1 is 0 for any value, and INT64_MIN % -1 would be undefined. Otherwise
        // the sign follows the dividend on both paths: -7 % 3 is -1.
        m_Small = o.m_Small == -1 ? 0 : m_Small % o.m_Small;
        return *this;
    }
    return ApplyMpz(o, mpz_tdiv_r);
}

int BigInteger::Compare(const BigInteger& a, const BigInteger& b) noexcept {
    if (a.m_Form == Form::Small && b.m_Form == Form::Small)
        return (a.m_Small > b.m_Small) - (a.m_Small < b.m_Small);
    const MpzView va(a), vb(b);
    const int c = mpz_cmp(va.get(), vb.get());
    // mpz_cmp promises only the sign of its result, so it is reduced to -1, 0 or 1 as on the Small
    // path.
    return (c > 0) - (c < 0);
}

BigInteger BigInteger::Pow(const BigInteger& base, unsigned exponent) {
    const MpzView v(base);
    mpz_ptr r = Scratch();
    // Exponent 0 gives 1, also for base 0. Small results return to the int64 form in FromMpz.
    mpz_pow_ui(r, v.get(), exponent);
    return FromMpz(r);
}

namespace NonFinite {
namespace {
// [site][NaN, +inf, -inf]
bool s_Reported[size_t(Site::Count)][3] = {};
} // namespace

bool FirstOfKind(Site site, double value) {
    // Expects a value that is not finite; a finite one would be counted as an infinity of its
    // sign.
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
    // Goes through double, so beyond 53 bits the result is approximate. 10 * 0.25 is 2.5 and gives
    // 2; a product that is not finite gives 0.
    return BigInteger::FromDouble(value.ToDouble() * factor);
}

} // namespace edgefall
