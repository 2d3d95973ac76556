/*
 * Reads at most one module address from the command line and runs the main dialog modally with it.
 */
#include "demo/zalalarmhostdemoapp.h"

#include <cstdio>

#include "demo/startaddress.h"
#include "demo/zalalarmhostdemodlg.h"

CzalAlarmHostDemoApp::CzalAlarmHostDemoApp(int &argc, char **argv) : m_argc(argc), m_argv(argv), m_app(argc, argv) {}

int CzalAlarmHostDemoApp::InitInstance() {
    ui::Ipv4Octets address = kDefaultModuleAddress;
    // The count includes the program name, so 2 means one address; anything more, or an address
    // that does not parse, exits with 2 before a dialog opens.
    if (m_argc > 2) {
        std::fprintf(stderr, "usage: zalAlarmHostDemo [module address]\n");
        return 2;
    }
    if (m_argc == 2) {
        const std::optional<ui::Ipv4Octets> given = ParseModuleAddress(m_argv[1]);
        if (!given) {
            std::fprintf(stderr, "zalAlarmHostDemo: not an IPv4 address: %s\n", m_argv[1]);
            std::fprintf(stderr, "usage: zalAlarmHostDemo [module address]\n");
            return 2;
        }
        address = *given;
    }

    CzalAlarmHostDemoDlg dlg;
    dlg.SetStartAddress(address);
    dlg.DoModal();
    return 0;
}
