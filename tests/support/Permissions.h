// Permissions that refuse for real while an object lives, even when the tests
// run as root: the calling thread gives up its power to pass over them
// (CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH, from its effective set only) and
// takes it back at the end. A folder or file without permission then gives
// EACCES as it would to a user; other threads keep their powers.
#pragma once
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace mztest {

class PermissionsObeyed {
public:
    PermissionsObeyed()
    {
        if (syscall(SYS_capget, &m_head, m_data) != 0) return;
        m_before = m_data[0].effective;
        constexpr unsigned kOverride = 1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH;
        if (!(m_before & kOverride)) {
            m_obeyed = true;
            return;
        }
        m_data[0].effective = m_before & ~kOverride;
        m_obeyed = m_dropped = syscall(SYS_capset, &m_head, m_data) == 0;
    }
    ~PermissionsObeyed()
    {
        if (!m_dropped) return;
        m_data[0].effective = m_before;
        syscall(SYS_capset, &m_head, m_data);
    }
    PermissionsObeyed(const PermissionsObeyed&) = delete;
    PermissionsObeyed& operator=(const PermissionsObeyed&) = delete;

    // Whether permissions now refuse this thread.
    bool Obeyed() const { return m_obeyed; }

private:
    __user_cap_header_struct m_head{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_data[_LINUX_CAPABILITY_U32S_3]{};
    unsigned m_before = 0;
    bool m_obeyed = false;
    bool m_dropped = false;
};

// For a child between fork and exec (system calls only): gives up the same
// power for good, across the exec too, where a program started by root would
// take its bounding set as its powers again. False when it could not.
inline bool ObeyPermissionsForGood()
{
    constexpr int kPowers[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};
    constexpr unsigned kOverride = 1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH;
    prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    for (int power : kPowers) prctl(PR_CAPBSET_DROP, power, 0, 0, 0);
    __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &head, data) != 0) return false;
    data[0].effective &= ~kOverride;
    data[0].permitted &= ~kOverride;
    data[0].inheritable &= ~kOverride;
    if (syscall(SYS_capset, &head, data) != 0) return false;
    for (int power : kPowers)
        if (geteuid() == 0 && prctl(PR_CAPBSET_READ, power, 0, 0, 0) != 0) return false;
    return true;
}

}  // namespace mztest
