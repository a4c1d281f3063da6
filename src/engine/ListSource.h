#pragma once
// What a list view shows: a count of items and notices when they change. The view asks its
// owner (through onBind) to fill a row for an index; the source only says how many there are
// and which of them changed.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace edgefall {

class ListSource;

class IListSourceObserver {
  public:
    virtual ~IListSourceObserver() = default;
    virtual void OnSourceReset() = 0;                   // count or every item may have changed
    virtual void OnSourceItemChanged(size_t index) = 0; // one item changed
    // The source is going away (its owner may die before the view): forget it.
    virtual void OnSourceDestroyed(ListSource& source) {}
};

class ListSource {
  public:
    virtual ~ListSource();
    virtual size_t count() const = 0;

    // Observers are not owned; one that goes away removes itself first.
    void AddObserver(IListSourceObserver* observer);
    void RemoveObserver(IListSourceObserver* observer);
    void NotifyReset();
    void NotifyItemChanged(size_t index);

  private:
    template <class F> void Notify(F&& f);
    std::vector<IListSourceObserver*> m_Observers;
    int m_Depth = 0; // notices in progress (an observer may leave during one)
};

// A vector that tells its observers when it is replaced or grows. Writing through operator[]
// does not notify: call NotifyItemChanged(i) when a shown item changes in place.
template <class T> class ObservableList final : public ListSource {
  public:
    size_t count() const override { return m_Items.size(); }
    T& operator[](size_t i) { return m_Items[i]; }
    const T& operator[](size_t i) const { return m_Items[i]; }

    void Assign(std::vector<T> items) {
        m_Items = std::move(items);
        NotifyReset();
    }
    void Add(T item) {
        m_Items.push_back(std::move(item));
        NotifyReset();
    }
    void Clear() {
        m_Items.clear();
        NotifyReset();
    }
    std::vector<T>& items() { return m_Items; }
    const std::vector<T>& items() const { return m_Items; }

  private:
    std::vector<T> m_Items;
};

} // namespace edgefall
