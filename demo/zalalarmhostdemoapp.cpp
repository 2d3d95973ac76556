#include "demo/zalalarmhostdemoapp.h"

#include <QStringList>

#include <cstdio>

#include "demo/startaddress.h"
#include "demo/zalalarmhostdemodlg.h"

CzalAlarmHostDemoApp::CzalAlarmHostDemoApp(int& argc, char** argv) : m_app(argc, argv)
{
    QApplication::setApplicationName(QStringLiteral("zalAlarmHostDemo"));
}

int CzalAlarmHostDemoApp::InitInstance()
{
    const QStringList arguments = QApplication::arguments();
    ui::Ipv4AddressEdit::Octets address = kDefaultModuleAddress;
    if (arguments.size() > 2) {
        std::fprintf(stderr, "usage: zalAlarmHostDemo [module address]\n");
        return 2;
    }
    if (arguments.size() == 2) {
        const std::optional<ui::Ipv4AddressEdit::Octets> given = ParseModuleAddress(arguments[1].toStdString());
        if (!given) {
            std::fprintf(stderr, "zalAlarmHostDemo: not an IPv4 address: %s\n", qPrintable(arguments[1]));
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
