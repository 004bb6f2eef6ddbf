// The program entry: COM and the C runtime locale as the game was written for,
// then the application until its window is gone.
#include "app/C_Application.h"

#include "platform/os/Win32.h"

#include <clocale>

int main()
{
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // The Japanese locale, where the system has one; nothing in the game depends on
    // it here, since every code-page conversion names its code page.
    std::setlocale(LC_ALL, "japanese");
    C_Application::GetInstance().Run();
    CoUninitialize();
    return 0;
}
