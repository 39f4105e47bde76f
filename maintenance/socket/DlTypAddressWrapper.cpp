#include "DlTypAddressWrapper.h"

void DlTypAddressWrapper::set(DlTypAddressC const* address)
{
    family = DlTypFamilyNone;
    if (address == nullptr)
        return;
    if (address->getFamily() == DlTypFamilyVindral) {
        if (auto const* device = dynamic_cast<DlTypDeviceAddressC const*>(address)) {
            family = DlTypFamilyVindral;
            portRef = static_cast<unsigned short>(device->getPortRef());
            channel = device->getChannel();
        }
    } else if (address->getFamily() == DlTypFamilyInternet) {
        if (auto const* internet = dynamic_cast<DlTypTcpipAddressC const*>(address)) {
            family = DlTypFamilyInternet;
            ipAddress = internet->getIpAddress();
            port = static_cast<unsigned short>(internet->getPortNumber());
        }
    }
}

DlTypAddressC* DlTypAddressWrapper::getAddressP() const
{
    switch (static_cast<unsigned int>(family)) {
    case DlTypFamilyVindral:
        return new DlTypDeviceAddressC(getDevAddress());
    case DlTypFamilyInternet:
        return new DlTypTcpipAddressC(getTcpipAddress());
    default:
        return nullptr;
    }
}

DlTypDeviceAddressC DlTypAddressWrapper::getDevAddress() const
{
    return DlTypDeviceAddressC(SmPortReferenceC(portRef), channel);
}

DlTypTcpipAddressC DlTypAddressWrapper::getTcpipAddress() const
{
    return DlTypTcpipAddressC(ipAddress, DlTypApplicationPortC(static_cast<unsigned short>(port)));
}
