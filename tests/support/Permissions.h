// Permissions that refuse for real while an object lives, even when the tests
// run as root: the calling thread gives up its power to pass over them
// (CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH, from its effective set only) and
// takes it back at the end. A folder or file without permission then gives
// EACCES as it would to a user; other threads keep their powers.
#pragma once
#include <linux/capability.h>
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

}  // namespace mztest
