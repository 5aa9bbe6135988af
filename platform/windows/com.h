#pragma once
// COM on this thread for the scope, in a single-threaded apartment (the imaging
// component, the common dialogs and the shell's handlers want one).
#include <windows.h>
#include <objbase.h>

namespace platform {

class ComApartment {
public:
    ComApartment() : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComApartment()
    {
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;

private:
    HRESULT m_result;
};

} // namespace platform
