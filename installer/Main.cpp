/*
 * Starts the installer, which reads the configuration beside its program file.
 */
#include "installer/InstallerDlg.h"

int main(int argc, char** argv)
{
    CInstallerApp app;
    return app.Run(argc, argv);
}
