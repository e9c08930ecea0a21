/*
 * Keeps each clean-up as a shared entry in a list that only the connection walks, while its keeper
 * holds a weak handle to it. keep adds an entry that is not yet due, and Handle::due marks it due.
 * giveBack runs the due entries through the runner, drops each one that succeeds, and gives each
 * one refused a growing pause. Dropped entries stay in the list, skipped by every query, until the
 * next keep or giveBack removes them.
 */
#include "platform/DaoLimpezas.h"

#include <QElapsedTimer>
#include <QScopeGuard>

#include <algorithm>

namespace zq::dao {

struct KeptCleanups::Entry {
    Statements statements;
    QString label;
    bool due = false;
    bool dropped = false;
    qint64 notBeforeMs = 0;   // refused: no statement tries it again before this
    qint64 pauseMs = 0;       // the last pause; 0 until it was refused
};

namespace {

qint64 monotonicMs()
{
    // Started on the first call and shared by every instance without a clock of its own, so its
    // readings never go back.
    static QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return since.elapsed();
}

}   // namespace

KeptCleanups::KeptCleanups(Clock clock) : m_clock(clock ? std::move(clock) : Clock(monotonicMs)) {}

void KeptCleanups::removeDropped()
{
    m_entries.removeIf([](const std::shared_ptr<Entry> &e) { return e->dropped; });
}

KeptCleanups::Handle KeptCleanups::keep(Statements statements, const QString &label)
{
    removeDropped();
    auto e = std::make_shared<Entry>();
    e->statements = std::move(statements);
    e->label = label;
    m_entries.push_back(e);
    return Handle(e);
}

bool KeptCleanups::has(const QString &label) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const std::shared_ptr<Entry> &e) { return !e->dropped && e->label == label; });
}

bool KeptCleanups::any() const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [](const std::shared_ptr<Entry> &e) { return !e->dropped; });
}

bool KeptCleanups::anyDue() const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [](const std::shared_ptr<Entry> &e) { return e->due && !e->dropped; });
}

bool KeptCleanups::dueNow() const
{
    if (m_entries.isEmpty())
        return false;
    const qint64 now = m_clock();
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const std::shared_ptr<Entry> &e) {
        return e->due && !e->dropped && e->notBeforeMs <= now;
    });
}

bool KeptCleanups::giveBack(Occasion occasion, const Runner &run)
{
    if (m_entries.isEmpty())
        return true;
    removeDropped();
    // Reconnection and Exit make every entry due and skip the pause test below.
    const bool atOnce = occasion != Occasion::Statement;
    if (atOnce)
        for (const std::shared_ptr<Entry> &e : m_entries)
            e->due = true;
    const auto leftDue = [this] {
        removeDropped();
        return std::none_of(m_entries.begin(), m_entries.end(), [](const std::shared_ptr<Entry> &e) { return e->due; });
    };
    // A give-back called from within a clean-up's own statements runs nothing and only reports
    // whether any entry is left due.
    if (m_running || (!atOnce && !dueNow()))
        return leftDue();
    m_running = true;
    const auto over = qScopeGuard([this] { m_running = false; });
    const qint64 now = m_clock();
    // A copy, because run may call keep, and keep appends to m_entries and removes dropped entries
    // from it while this loop walks the list.
    const QVector<std::shared_ptr<Entry>> pending = m_entries;   // a keeper may keep another meanwhile
    for (const std::shared_ptr<Entry> &e : pending) {
        if (!e->due || e->dropped || (!atOnce && e->notBeforeMs > now))
            continue;
        try {
            const QStringList statements = e->statements ? e->statements() : QStringList();
            if (!statements.isEmpty())
                run(statements);
            // A null or empty statement list also counts as given back.
            e->dropped = true;
        } catch (const DaoError &error) {
            // The entries not yet tried keep their due mark and pause, for the reconnection's
            // give-back.
            if (error.isConnectionGone())
                break;
            // Whatever refused it (rows held by another session, a full disk, a constraint) is
            // not mended by the next statement: the statements in between cost nothing of it.
            e->pauseMs = e->pauseMs == 0 ? FirstPauseMs : std::min(e->pauseMs * 2, LongestPauseMs);
            // The clock is read after the failed run, so the pause counts from the refusal.
            e->notBeforeMs = m_clock() + e->pauseMs;
        }
    }
    return leftDue();
}

void KeptCleanups::Handle::due() const
{
    if (const auto e = m_entry.lock())
        e->due = true;
}

void KeptCleanups::Handle::drop() const
{
    if (const auto e = m_entry.lock())
        e->dropped = true;
}

bool KeptCleanups::Handle::kept() const
{
    const auto e = m_entry.lock();
    return e && !e->dropped;
}

}   // namespace zq::dao
