#pragma once
// The single entry through which every priced action pays. The success callback has run before
// a Buy call returns.
#include "core/BigInteger.h"
#include "engine/Component.h"
#include "engine/SceneInstance.h"
#include "data/PriceType.h"

#include <functional>

namespace edgefall {

class UserDataController;

class CurrencyManager final : public Component {
  public:
    using Callback = std::function<void()>;

    UserDataController* m_UserDataController = nullptr; // set by the builder; found when empty

    // The scene's manager (found again after the scene was reloaded); null when there is none.
    static CurrencyManager* Instance();

    void BuyItem(PriceType type, const BigInteger& amount, const Callback& successCallback,
                 const Callback& failedCallback = {});
    void BuyGoldItem(const BigInteger& amount, const Callback& successCallback,
                     const Callback& failedCallback = {});
    void BuyRubyItem(const BigInteger& amount, const Callback& successCallback,
                     const Callback& failedCallback = {});
    void BuyAdsItem(const BigInteger& amount, const Callback& successCallback,
                    const Callback& failedCallback = {});

  private:
    UserDataController* controller();
    static inline SceneInstance<CurrencyManager> s_Instance{"CurrencyManager"};
};

} // namespace edgefall
