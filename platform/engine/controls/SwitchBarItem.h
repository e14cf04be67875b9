#pragma once

#include "engine/Ptr.h"
#include "engine/controls/BarItem.h"

#include <vector>

namespace eng {

// An item that cycles through sub-items: only the current one is shown, and each activation advances to
// the next (wrapping) before the callback runs, so the callback reads the new index.
class SwitchBarItem : public BarItem {
public:
    static SwitchBarItem* create(const std::vector<BarItem*>& items);
    bool init(const std::vector<BarItem*>& items);

    void addItem(BarItem* item);
    const std::vector<Ptr<BarItem>>& items() const { return items_; }
    size_t index() const { return index_; }
    // Out-of-range indices are ignored.
    void setIndex(size_t index);
    BarItem* current() const;

    void activate() override;
    void select() override;
    void unselect() override;
    void setEnabled(bool on) override;

private:
    std::vector<Ptr<BarItem>> items_;
    size_t index_ = 0;
};

}  // namespace eng
