#pragma once
// The clean-ups a connection keeps for what its callers hold on the server beyond their
// transactions (an item's lock rows, a service's closing on its way), and when each is given back.
// No database here: the connection hands in how a clean-up's statements run (a transaction of
// their own that gives way to held rows) and, for the tests, the clock.
//
// One "give back now" (giveBack) serves every entry point, by its occasion:
// - Statement: before a statement begun outside a transaction, the clean-ups made due whose pause
//   is over (a clean-up refused, its rows held by another session or for any other reason, waits a
//   pause before it is tried again).
// - Reconnection: as a lost connection opens again, every kept one at once, first thing.
// - Exit: at the program's exit, every kept one at once.

#include "platform/DaoErros.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

namespace zq::dao {

class KeptCleanups
{
public:
    // A clean-up's statements, written when it runs from what its keeper holds by then.
    using Statements = std::function<QStringList()>;
    // Runs one clean-up's statements together, in a transaction of their own that waits for no
    // lock; throws DaoError (held rows: a locked record).
    using Runner = std::function<void(const QStringList &)>;
    // Milliseconds that never go back.
    using Clock = std::function<qint64()>;

    enum class Occasion { Statement, Reconnection, Exit };

    // The pause after a clean-up was refused (its rows held by another session, or any other
    // failure but a connection gone), doubled at every refusal in a row up to the longest.
    static constexpr qint64 FirstPauseMs = 2000;
    static constexpr qint64 LongestPauseMs = 16000;

    // Without a clock: the system's monotonic one.
    explicit KeptCleanups(Clock clock = {});
    KeptCleanups(const KeptCleanups &) = delete;
    KeptCleanups &operator=(const KeptCleanups &) = delete;

    class Handle;
    // Kept, not due. The label only names it for a look-up (has).
    Handle keep(Statements statements, const QString &label = {});
    // Whether a clean-up of that label is kept.
    bool has(const QString &label) const;
    // Whether any clean-up is kept.
    bool any() const;
    // Whether any clean-up is due, paused or not.
    bool anyDue() const;
    // Whether a statement's give-back would run one now (a due one whose pause is over).
    bool dueNow() const;

    // Gives back now what the occasion runs (see above), each through 'run'. A clean-up whose run
    // succeeds, or that has no statement left to run, is dropped. One that fails stays due and
    // waits a pause before a statement tries it again; a connection gone stops the rest. A
    // give-back while one runs (a clean-up's own statements) runs nothing. True when none is left
    // due.
    bool giveBack(Occasion occasion, const Runner &run);

private:
    struct Entry;
    void removeDropped();
    Clock m_clock;
    QVector<std::shared_ptr<Entry>> m_entries;
    bool m_running = false;
};

// The keeper's handle of a kept clean-up: no one else can make it due or drop it. An empty
// handle, or one whose clean-up ran or was dropped, does nothing.
class KeptCleanups::Handle
{
public:
    Handle() = default;
    // Given back before the connection's next statement begun outside a transaction (after the
    // pause, once it was refused).
    void due() const;
    // Given back by its keeper: it will not run.
    void drop() const;
    // Still kept (neither run nor dropped).
    bool kept() const;

private:
    friend class KeptCleanups;
    explicit Handle(std::weak_ptr<Entry> entry) : m_entry(std::move(entry)) {}
    std::weak_ptr<Entry> m_entry;
};

}   // namespace zq::dao
