#include "checking/CheckList.h"

#include <iterator>
#include <stdexcept>

namespace {

// Sets an entry's field; whether that changed it, for the observer to hear of.
template <class Value>
bool Change(Value& field, const Value& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// Changed entries told as runs of neighbours: a pass over many small files changes them in order.
class ChangedRuns {
public:
    explicit ChangedRuns(CheckListObserver* observer) : observer_(observer) {}
    ~ChangedRuns() { Tell(); }
    ChangedRuns(const ChangedRuns&) = delete;
    ChangedRuns& operator=(const ChangedRuns&) = delete;

    void Changed(size_t index)
    {
        if (open_ && index == last_ + 1) {
            last_ = index;
            return;
        }
        Tell();
        first_ = last_ = index;
        open_ = true;
    }

private:
    void Tell()
    {
        if (open_ && observer_)
            observer_->EntriesChanged(first_, last_);
        open_ = false;
    }
    CheckListObserver* observer_;
    bool open_ = false;
    size_t first_ = 0;
    size_t last_ = 0;
};

}  // namespace

void CheckList::Append(CheckEntry entry)
{
    if (observer_)
        observer_->EntriesAboutToBeAppended(entries_.size(), 1);
    entries_.push_back(std::move(entry));
    if (observer_)
        observer_->EntriesAppended(entries_.size() - 1, 1);
}

void CheckList::AppendAll(std::vector<CheckEntry> entries)
{
    if (entries.empty())
        return;
    const size_t first = entries_.size();
    if (observer_)
        observer_->EntriesAboutToBeAppended(first, entries.size());
    entries_.insert(entries_.end(), std::make_move_iterator(entries.begin()),
                    std::make_move_iterator(entries.end()));
    if (observer_)
        observer_->EntriesAppended(first, entries_.size() - first);
}

void CheckList::Remove(size_t index)
{
    if (index >= entries_.size())
        throw std::out_of_range("CheckList::Remove");
    if (observer_)
        observer_->EntryAboutToBeRemoved(index);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    if (selected_) {
        if (*selected_ == index)
            selected_.reset();
        else if (*selected_ > index)
            --*selected_;
    }
    if (observer_)
        observer_->EntryRemoved(index);
}

void CheckList::Clear()
{
    if (observer_)
        observer_->ListAboutToBeCleared();
    entries_.clear();
    selected_.reset();
    sumSignature_.reset();
    if (observer_)
        observer_->ListCleared();
}

void CheckList::NoteSumSignature(const SignatureCheck& signature)
{
    if (signature.State == SignatureState::NotSigned)
        return;
    sumSignature_ = sumSignature_ ? WeakerSignature(*sumSignature_, signature) : signature;
}

void CheckList::SetStatus(size_t index, const std::string& status)
{
    if (Change(entries_.at(index).Status, status) && observer_)
        observer_->EntriesChanged(index, index);
}

void CheckList::SetStatuses(const std::vector<size_t>& indices, const std::string& status)
{
    ChangedRuns changed(observer_);
    for (const size_t index : indices)
        if (Change(entries_.at(index).Status, status))
            changed.Changed(index);
}

void CheckList::SetColourGroups(const std::vector<int>& groups)
{
    ChangedRuns changed(observer_);
    for (size_t index = 0; index < groups.size() && index < entries_.size(); ++index)
        if (Change(entries_[index].ColourGroup, groups[index]))
            changed.Changed(index);
}

void CheckList::SetVerdicts(const std::vector<std::pair<size_t, std::optional<SumVerdict>>>& verdicts)
{
    ChangedRuns changed(observer_);
    for (const auto& [index, verdict] : verdicts)
        if (Change(entries_.at(index).Verdict, verdict))
            changed.Changed(index);
}

void CheckList::SetColourGroup(size_t index, int group)
{
    if (Change(entries_.at(index).ColourGroup, group) && observer_)
        observer_->EntriesChanged(index, index);
}

void CheckList::SetIcon(size_t index, int icon)
{
    if (Change(entries_.at(index).Icon, icon) && observer_)
        observer_->EntriesChanged(index, index);
}

void CheckList::MarkAllPending()
{
    for (CheckEntry& entry : entries_)
        entry.Status = kStatusPending;
    if (observer_ && !entries_.empty())
        observer_->EntriesChanged(0, entries_.size() - 1);
}

void CheckList::Select(std::optional<size_t> index)
{
    if (index && *index >= entries_.size())
        index.reset();
    selected_ = index;
}

void CheckList::AddExpected(size_t index, const ExpectedDigest& expected)
{
    CheckEntry& entry = entries_.at(index);
    for (const ExpectedDigest& known : entry.Expected)
        if (known == expected)
            return;
    entry.Expected.push_back(expected);
    if (observer_)
        observer_->EntriesChanged(index, index);
}

void CheckList::SetAuditText(size_t index, const std::string& text)
{
    if (Change(entries_.at(index).AuditText, text) && observer_)
        observer_->EntriesChanged(index, index);
}

void CheckList::SetVerdict(size_t index, std::optional<SumVerdict> verdict)
{
    if (Change(entries_.at(index).Verdict, verdict) && observer_)
        observer_->EntriesChanged(index, index);
}
