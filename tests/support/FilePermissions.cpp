/*
 * Clears three file-access override capabilities from the process's effective set in the
 * constructor, and writes the saved effective mask back in the destructor. Both go through raw
 * capget and capset calls on version-3 capability data.
 */
#include "tests/support/FilePermissions.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// All three capabilities have numbers below 32, so they all lie in the first data slot.
constexpr unsigned kOverrides =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

// Reads the capabilities when set is false and writes them when it is true. Pid 0 in the header
// means the calling thread. Version 3 spans two data slots, which is why the arrays hold two.
bool capabilities(__user_cap_data_struct* data, bool set)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

} // namespace

FilePermissionsEnforced::FilePermissionsEnforced()
{
    __user_cap_data_struct data[2] = {};
    if (!capabilities(data, false)) {
        m_ok = false;
        return;
    }
    m_effective = data[0].effective;
    // Nothing to drop, so m_dropped stays false, ok() stays true and the destructor does nothing.
    if ((m_effective & kOverrides) == 0)
        return;
    data[0].effective &= ~kOverrides;
    m_ok = m_dropped = capabilities(data, true);
}

FilePermissionsEnforced::~FilePermissionsEnforced()
{
    if (!m_dropped)
        return;
    __user_cap_data_struct data[2] = {};
    if (capabilities(data, false)) {
        data[0].effective = m_effective;
        capabilities(data, true);
    }
}
