#include "DlTypSocketValues.h"

char const* dlTypFamilyName(DlTypFamily family)
{
    switch (family) {
    case DlTypFamilyVindral:
        return "DlTypFamilyDevSkt";
    case DlTypFamilyInternet:
        return "DlTypFamilyInternet";
    default:
        return "?";
    }
}

char const* dlTypSocketTypeName(DlTypSocketType type)
{
    switch (type) {
    case DlTypSocketTypeDgram:
        return "DlTypSocketTypeDgram";
    case DlTypSocketTypeStream:
        return "DlTypSocketTypeStream";
    case DlTypSocketTypeRaw:
        return "DlTypSocketTypeRaw";
    default:
        return "?";
    }
}

char const* dlTypSocketRoleName(DlTypSocketRole role)
{
    switch (role) {
    case DlTypSktRoleClient:
        return "DlTypSktRoleClient";
    case DlTypSktRoleServer:
        return "DlTypSktRoleServer";
    default:
        return "?";
    }
}
