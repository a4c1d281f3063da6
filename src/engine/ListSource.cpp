#include "engine/ListSource.h"

namespace edgefall {

ListSource::~ListSource() {
    const auto observers = std::move(m_Observers);
    for (IListSourceObserver* o : observers)
        if (o) o->OnSourceDestroyed(*this);
}

void ListSource::AddObserver(IListSourceObserver* observer) {
    if (observer && std::find(m_Observers.begin(), m_Observers.end(), observer) == m_Observers.end())
        m_Observers.push_back(observer);
}

void ListSource::RemoveObserver(IListSourceObserver* observer) {
    // During a notice the slot is emptied, so the walk in progress keeps its place.
    for (auto& o : m_Observers)
        if (o == observer) o = nullptr;
    if (m_Depth == 0) std::erase(m_Observers, nullptr);
}

template <class F> void ListSource::Notify(F&& f) {
    ++m_Depth;
    const size_t n = m_Observers.size(); // observers added meanwhile hear the next notice
    for (size_t i = 0; i < n && i < m_Observers.size(); ++i)
        if (IListSourceObserver* o = m_Observers[i]) f(*o);
    if (--m_Depth == 0) std::erase(m_Observers, nullptr);
}

void ListSource::NotifyReset() {
    Notify([](IListSourceObserver& o) { o.OnSourceReset(); });
}

void ListSource::NotifyItemChanged(size_t index) {
    Notify([index](IListSourceObserver& o) { o.OnSourceItemChanged(index); });
}

} // namespace edgefall
