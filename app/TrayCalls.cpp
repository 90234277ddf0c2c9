#include "app/TrayCalls.h"

TrayCalls::TrayCalls(TrayIcon& icon, TrayTimer& timer)
    : m_icon(icon)
    , m_timer(timer)
{
}

void TrayCalls::run(Call call, Finished finished)
{
    m_queue.push_back({call, std::move(finished)});
    if (!m_underWay)
        startNext();
}

void TrayCalls::cancel()
{
    m_timer.stop();
    m_queue.clear();
    m_underWay = false;
}

void TrayCalls::startNext()
{
    m_underWay = true;
    m_waits = 0;
    answered(perform(m_queue.front().call));
}

void TrayCalls::answered(TrayAnswer answer)
{
    switch (answer) {
    case TrayAnswer::Done:
        finish(true);
        break;
    case TrayAnswer::Refused:
        finish(false);
        break;
    case TrayAnswer::NoAnswer:
        if (m_waits == MaxWaits) {
            finish(false);
        } else {
            ++m_waits;
            m_timer.start(Wait, [this] { waited(); });
        }
        break;
    }
}

void TrayCalls::waited()
{
    // A call without an answer may still have been carried out: the icon may be there after an
    // add, or gone after a delete.
    const Call call = m_queue.front().call;
    if (call == Call::Add && m_icon.modify() == TrayAnswer::Done)
        return finish(true);
    if (call == Call::Remove && m_icon.modify() != TrayAnswer::Done)
        return finish(true);
    answered(perform(call));
}

void TrayCalls::finish(bool succeeded)
{
    Pending done = std::move(m_queue.front());
    m_queue.pop_front();
    m_underWay = false;
    // The caller hears of this call before the next one starts; it may queue or cancel calls.
    if (done.finished)
        done.finished(succeeded);
    if (!m_underWay && !m_queue.empty())
        startNext();
}

TrayAnswer TrayCalls::perform(Call call)
{
    switch (call) {
    case Call::Add:
        return m_icon.add();
    case Call::Modify:
        return m_icon.modify();
    case Call::Remove:
        return m_icon.remove();
    }
    return TrayAnswer::Refused;
}
