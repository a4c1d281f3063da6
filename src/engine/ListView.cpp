/*
 * Shows a long list with a few row objects, recycled as the view scrolls. Layout is the centre: it
 * sizes the scroll content, asks WantedRange which items are near the viewport, frees the rows
 * that left that range and gives them, or new ones from MakeRow, to the items that entered,
 * through Place and Bind. LateUpdate runs it each time but it stops early while the range is
 * unchanged; source notices and Refresh force a full rebind. Item indices run across the columns
 * first, then down.
 */
#include "engine/ListView.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/ScrollView.h"
#include "engine/Transform.h"
#include "engine/UIRect.h"

#include <algorithm>
#include <cmath>

namespace edgefall {

// Covers a list whose OnDestroy did not run; after OnDestroy the source is null and this does
// nothing.
ListView::~ListView() {
    if (m_Source) m_Source->RemoveObserver(this);
}

void ListView::Awake() {
    Scroll();
    Layout(false);
}

void ListView::OnDestroy() {
    if (m_Source) m_Source->RemoveObserver(this);
    m_Source = nullptr;
}

// Finds the scroll view on first use and keeps it. The const getters cannot call this, so they
// read scrollView directly and return 0 while it is null.
ScrollView* ListView::Scroll() {
    if (!scrollView) scrollView = GetComponent<ScrollView>();
    return scrollView;
}

// Rounds up, so a partly filled last row counts: 10 items in 3 columns give (10 + 2) / 3 = 4 rows.
size_t ListView::RowCount() const {
    const size_t n = m_Source ? m_Source->count() : 0;
    const size_t cols = size_t(std::max(1, columns));
    return (n + cols - 1) / cols;
}

float ListView::contentHeight() const {
    const size_t rows = RowCount();
    if (rows == 0) return 0.f;
    // Spacing lies between rows only. 4 rows of 100 with spacing 10 and padding 8 give 16 + 400 +
    // 30 = 446.
    return 2.f * padding + float(rows) * cellSize.y + float(rows - 1) * spacing.y;
}

void ListView::UpdateContentSize() {
    ScrollView* sv = Scroll();
    if (!sv) return;
    const float h = contentHeight();
    if (h == sv->contentHeight) return; // (past an end while banded is the scroll view's business)
    sv->contentHeight = h;
    if (sv->content)
        if (UIRect* rect = sv->content->uiRect()) rect->sizeDelta.y = h;
    // A shorter list does not leave the view past its new end.
    if (sv->scrollOffset() > sv->maxScrollOffset()) sv->SetScrollOffset(sv->maxScrollOffset());
}

// Gives a half-open range of item indices, empty when nothing can be shown. With 40 items in 3
// columns, Pitch() 110, padding 8, offset 300 and a viewport of 400: top is 292 and bottom 692, so
// rows 1 to 7 are wanted, items 3 up to but not including 24.
void ListView::WantedRange(size_t& first, size_t& last) {
    first = last = 0;
    ScrollView* sv = Scroll();
    const size_t rows = RowCount();
    if (!sv || rows == 0 || Pitch() <= 0.f) return;
    const size_t cols = size_t(std::max(1, columns));
    const float top = sv->scrollOffset() - padding;
    const float bottom = top + sv->viewportHeight();
    // One row of margin on each side, so a row is bound before it shows.
    const long lo = long(std::floor(top / Pitch())) - 1;
    // Signed, because at the top of the list lo is -1 before the clamp.
    const long hi = long(std::floor(bottom / Pitch())) + 1;
    const long firstRow = std::clamp(lo, 0L, long(rows) - 1);
    const long lastRow = std::clamp(hi, 0L, long(rows) - 1);
    if (hi < 0 || lo > long(rows) - 1) return; // rubber-banded far past an end
    first = size_t(firstRow) * cols;
    // The last row may be partly filled, so the end is cut to the item count.
    last = std::min(m_Source->count(), size_t(lastRow + 1) * cols);
}

ListView::Row* ListView::MakeRow() {
    ScrollView* sv = Scroll();
    if (!rowTemplate || !sv || !sv->content) {
        Log::Warning("ListView: no row template or content to make rows in");
        return nullptr;
    }
    GameObject* go = Instantiate(*rowTemplate, sv->content);
    if (!go) return nullptr;
    // The click listener keeps the row's slot, not an item index: a recycled row then selects the
    // item it shows at the moment of the click. This relies on rows keeping their place in m_Rows.
    const size_t slot = m_Rows.size();
    m_Rows.push_back({go, NONE});
    if (auto* button = go->GetComponent<Button>())
        button->onClick.AddListener([this, slot] {
            if (slot < m_Rows.size() && m_Rows[slot].index != NONE) Select(int(m_Rows[slot].index));
        });
    return &m_Rows.back();
}

void ListView::Place(Row& row) {
    ScrollView* sv = Scroll();
    const size_t cols = size_t(std::max(1, columns));
    const size_t r = row.index / cols, c = row.index % cols;
    RectF area{};
    if (sv && sv->content)
        if (UIRect* rect = sv->content->uiRect()) area = rect->localRect();
    UIRect* rowRect = row.object->transform().uiRect();
    if (rowRect) rowRect->sizeDelta = cellSize;
    const Vec2 pivot = rowRect ? rowRect->pivot : Vec2{0.5f, 0.5f};
    // The grid is centred in the content. Three columns of 200 with spacing 20 are 640 wide; in a
    // content 720 wide starting at 0, the columns begin at 40, 260 and 480. The pivot is then
    // added because the local position is that of the pivot, not the corner.
    const float gridWidth = float(cols) * cellSize.x + float(cols - 1) * spacing.x;
    const float left = area.x + area.w * 0.5f - gridWidth * 0.5f + float(c) * (cellSize.x + spacing.x);
    const float top = area.y + padding + float(r) * Pitch();
    const Vec3 z = row.object->transform().localPosition();
    row.object->transform().SetLocalPosition({left + pivot.x * cellSize.x, top + pivot.y * cellSize.y, z.z});
}

void ListView::Bind(Row& row) {
    if (!onBind || row.index == NONE || !m_Source || row.index >= m_Source->count()) return;
    // Only the outermost bind clears the flag. While it is set, source notices are ignored, so an
    // onBind that touches the source does not start another layout through them.
    const bool outer = !m_Binding;
    m_Binding = true;
    onBind(*row.object, row.index);
    if (outer) m_Binding = false;
}

void ListView::Layout(bool rebindAll) {
    UpdateContentSize();
    size_t first = 0, last = 0;
    WantedRange(first, last);
    if (!rebindAll && m_LaidOut && first == m_First && last == m_Last) return;
    m_First = first;
    m_Last = last;
    // Without this flag a first layout whose range equals the stored one would be skipped.
    m_LaidOut = true;
    // Rows whose item left the range are free; the others keep theirs (and are bound again only
    // when everything is).
    for (Row& row : m_Rows)
        if (row.index != NONE && (row.index < first || row.index >= last)) row.index = NONE;
    for (size_t i = first; i < last; ++i) {
        Row* showing = nullptr;
        for (Row& row : m_Rows)
            if (row.index == i) showing = &row;
        if (showing) {
            if (rebindAll) Bind(*showing);
            continue;
        }
        Row* row = nullptr;
        for (Row& r : m_Rows)
            if (r.index == NONE && r.object) {
                row = &r;
                break;
            }
        if (!row) row = MakeRow();
        if (!row) break;
        // Must come before Place and Bind, which both read the index from the row.
        row->index = i;
        if (!row->object->activeSelf()) row->object->SetActive(true);
        Place(*row);
        Bind(*row);
    }
    // Hidden only after the loop has reused what it could, so a recycled row is not switched off
    // and on again.
    for (Row& row : m_Rows)
        if (row.index == NONE && row.object && row.object->activeSelf()) row.object->SetActive(false);
}

void ListView::LateUpdate() {
    Layout(false);
}

void ListView::SetSource(ListSource* source) {
    if (m_Source != source) {
        if (m_Source) m_Source->RemoveObserver(this);
        m_Source = source;
        if (m_Source) m_Source->AddObserver(this);
    }
    // A selection past the new end is dropped without calling onSelect. Passing the same source
    // again still rebinds every shown row.
    if (m_Selected >= 0 && (!m_Source || size_t(m_Selected) >= m_Source->count())) m_Selected = -1;
    Layout(true);
}

void ListView::Refresh() {
    Layout(true);
}

void ListView::OnSourceReset() {
    if (m_Binding) return; // a bind that reassigns its source is already rebinding
    if (m_Selected >= 0 && (!m_Source || size_t(m_Selected) >= m_Source->count())) m_Selected = -1;
    Layout(true);
}

void ListView::OnSourceItemChanged(size_t index) {
    if (m_Binding) return;
    // An item without a row needs nothing now; it is bound when it scrolls into range.
    for (Row& row : m_Rows)
        if (row.index == index) Bind(row);
}

void ListView::OnSourceDestroyed(ListSource& source) {
    if (&source != m_Source) return;
    m_Source = nullptr; // its items are gone: the rows keep their look but show nothing
    for (Row& row : m_Rows)
        row.index = NONE;
    m_Selected = -1;
    // Forces the next Layout to run in full even if the range is still the stored one, so it
    // switches off the rows freed here.
    m_LaidOut = false;
}

float ListView::scrollPosition() const {
    return scrollView ? scrollView->scrollOffset() : 0.f;
}

void ListView::SetScrollPosition(float offset) {
    ScrollView* sv = Scroll();
    if (!sv) return;
    // The scroll view needs the current content height before it takes the offset; Layout then
    // fills the rows at once instead of at the next LateUpdate.
    UpdateContentSize();
    sv->SetScrollOffset(offset);
    Layout(false);
}

void ListView::ScrollToIndex(size_t index) {
    const size_t cols = size_t(std::max(1, columns));
    // Leaves the padding above the row: index 7 in 3 columns is row 2, so with Pitch() 110 the
    // offset is 220, while the row starts at 220 + padding.
    SetScrollPosition(float(index / cols) * Pitch());
}

// An index out of range is ignored and keeps the old selection. The view scrolls only as far as
// needed: with a viewport of 400 at offset 300, a row ending at 878 and padding 8 move it to 878 +
// 8 - 400 = 486. Scrolling comes before onSelect so that the item has a row to hand over.
void ListView::Select(int index) {
    if (index < 0 || !m_Source || size_t(index) >= m_Source->count()) return;
    ScrollView* sv = Scroll();
    if (sv) {
        const size_t cols = size_t(std::max(1, columns));
        const float top = padding + float(size_t(index) / cols) * Pitch();
        const float bottom = top + cellSize.y;
        const float at = sv->scrollOffset(), vh = sv->viewportHeight();
        if (top < at)
            SetScrollPosition(top - padding);
        else if (bottom > at + vh)
            SetScrollPosition(bottom + padding - vh);
    }
    m_Selected = index;
    if (onSelect) onSelect(index, RowObjectAt(size_t(index)));
}

// Null when the item has no row, as when it is scrolled away, so callers must check.
GameObject* ListView::RowObjectAt(size_t index) const {
    for (const Row& row : m_Rows)
        if (row.index == index) return row.object;
    return nullptr;
}

size_t ListView::firstVisibleIndex() const {
    const size_t n = m_Source ? m_Source->count() : 0;
    if (!scrollView || n == 0 || Pitch() <= 0.f) return 0;
    // The first row whose bottom edge is below the view's top.
    const float past = scrollView->scrollOffset() - padding - cellSize.y;
    // With offset 300, padding 8, cell height 100 and Pitch() 110, past is 192 and r is 1 + 1 = 2:
    // row 1 ends at 218, above the view, and row 2 at 328. The result is capped at the last item.
    const size_t r = past < 0.f ? 0 : size_t(std::floor(past / Pitch())) + 1;
    const size_t cols = size_t(std::max(1, columns));
    return std::min(n - 1, r * cols);
}

} // namespace edgefall
