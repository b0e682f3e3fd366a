#include "ui/AboutDlg.h"

#include "res/Templates.h"

CAboutDlg::CAboutDlg(platform::Dialog* owner) : platform::Dialog(res::AboutTemplate(), owner) {}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::DoDataExchange(platform::DataExchange& dx) { platform::Dialog::DoDataExchange(dx); }
