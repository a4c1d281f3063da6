#pragma once
// The parameter of a broadcast: nothing, a big integer, a 32-bit integer, an enemy, a pair of big
// integers (gold, then ruby) or a spread (start position, amount, icon count). The sender owns it;
// a listener reads it only during its call.
#include "core/BigInteger.h"
#include "engine/Math.h"

#include <cstdint>
#include <variant>

namespace edgefall {

class Enemy;

struct BigPair {
    BigInteger gold;
    BigInteger ruby;
};

struct Spread {
    Vec3 position;
    BigInteger amount;
    int32_t count = 0;
};

class EventParam final {
  public:
    enum class Kind { None, Big, Int, Enemy, Pair, Spread };

    EventParam() = default;
    EventParam(const BigInteger& v) : m_Value(v) {}
    EventParam(BigInteger&& v) : m_Value(std::move(v)) {}
    EventParam(int32_t v) : m_Value(v) {}
    EventParam(Enemy* v) : m_Value(v) {}
    EventParam(BigPair v) : m_Value(std::move(v)) {}
    EventParam(Spread v) : m_Value(std::move(v)) {}
    static EventParam Pair(BigInteger gold, BigInteger ruby) {
        return BigPair{std::move(gold), std::move(ruby)};
    }
    static EventParam MakeSpread(Vec3 position, BigInteger amount, int32_t count) {
        return Spread{position, std::move(amount), count};
    }

    Kind kind() const { return Kind(m_Value.index()); }
    bool IsNone() const { return kind() == Kind::None; }
    // Each accessor gives nullptr (or nullopt) when the parameter is of another kind.
    const BigInteger* AsBig() const { return std::get_if<BigInteger>(&m_Value); }
    std::optional<int32_t> AsInt() const {
        if (auto p = std::get_if<int32_t>(&m_Value)) return *p;
        return std::nullopt;
    }
    Enemy* AsEnemy() const {
        auto p = std::get_if<Enemy*>(&m_Value);
        return p ? *p : nullptr;
    }
    const BigPair* AsPair() const { return std::get_if<BigPair>(&m_Value); }
    const Spread* AsSpread() const { return std::get_if<Spread>(&m_Value); }

  private:
    std::variant<std::monostate, BigInteger, int32_t, Enemy*, BigPair, Spread> m_Value;
};

} // namespace edgefall
