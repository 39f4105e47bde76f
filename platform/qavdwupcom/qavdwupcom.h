#pragma once
// Client library of the board's platform-management daemon. Requests go out
// at once; answers and events come back on the library's own thread through
// the one registered call-back, as heap records (malloc) that the call-back
// owns and releases with free. Every record begins with its 32-bit type
// word; integers are 32-bit in host order, texts zero-terminated in fields
// of 100 (certificate files: 256) bytes.
//
// Calls answer 0 on success, -1 when there is no connection to the daemon.

#include <stdint.h>

extern "C" {

// Message types of the answers and events handed to the call-back.
enum DwupcomMessageTypeE : unsigned short {
    MESSAGE_TYPE_LOGIN_LOCAL_RESPONSE = 4,
    MESSAGE_TYPE_UUID_RESPONSE = 10,  // always without data
    MESSAGE_TYPE_NETWORK_GET_RESPONSE = 17,
    MESSAGE_TYPE_REBOOT_SET_RESPONSE = 67,
    MESSAGE_TYPE_SHUTDOWN_SET_RESPONSE = 69,
    MESSAGE_TYPE_CPUINFO_GET_RESPONSE = 89,
    MESSAGE_TYPE_SENSOR_GET_RESPONSE = 113,
    MESSAGE_TYPE_SENSOR_SET_RESPONSE = 115,
    MESSAGE_TYPE_MDBLOCK_RESPONSE = 145,
    MESSAGE_TYPE_TIMEZONE_GET_RESPONSE = 165,
    MESSAGE_TYPE_NTP_SERVER_GET_RESPONSE = 167,
    MESSAGE_TYPE_DATETIME_GET_RESPONSE = 171,
    MESSAGE_TYPE_FTP_GET_RESPONSE = 197,
    MESSAGE_TYPE_CERTIFICATE_GET_ACTIVE_FILES_RESPONSE = 221,
    MESSAGE_TYPE_CONFIGURATION_EVENT = 250,
    MESSAGE_TYPE_CONFIRMATION_EVENT = 252,
    MESSAGE_TYPE_ERROR_EVENT = 253,
    MESSAGE_TYPE_CALLBACK_EVENT = 254,
    MESSAGE_TYPE_UNDEF = 255,  // the daemon is lost; always without data
};

// Request codes the library sends to the daemon.
enum DwupcomRequestCodeE : unsigned short {
    REQUEST_CODE_LOGIN_LOCAL = 3,
    REQUEST_CODE_UUID = 9,  // sent by the library itself on connecting
    REQUEST_CODE_NETWORK_GET = 16,
    REQUEST_CODE_SENSOR_GET = 112,
    REQUEST_CODE_SENSOR_SET = 114,
    REQUEST_CODE_MDBLOCK_GET = 144,
    REQUEST_CODE_TIMEZONE_GET = 164,
    REQUEST_CODE_NTP_SERVER_GET = 166,
    REQUEST_CODE_DATETIME_GET = 170,
    REQUEST_CODE_FTP_GET = 196,
    REQUEST_CODE_INSTALLED_SET_APP_VERSION = 206,
    REQUEST_CODE_CERTIFICATE_GET_ACTIVE_FILES = 220,
    REQUEST_CODE_EVENTLOG_SET = 232,
    REQUEST_CODE_CONFIRMATION_EVENT = 251,
};

// Sizes of the request records the calls copy.
enum DwupcomRequestSizeE : unsigned {
    DWUPCOM_LOGIN_LOCAL_REQUEST_SIZE = 108,
    DWUPCOM_APP_VERSION_REQUEST_SIZE = 204,
    DWUPCOM_CERTIFICATE_REQUEST_SIZE = 104,
    DWUPCOM_SENSOR_SET_REQUEST_SIZE = 136,
    DWUPCOM_EVENTLOG_SET_REQUEST_SIZE = 208,
    DWUPCOM_CONFIRMATION_REQUEST_SIZE = 208,
};

// Least sizes of the answer records the call-back receives; a record is
// never shorter than its type's size, and zero beyond what the daemon sent.
enum DwupcomAnswerSizeE : unsigned {
    DWUPCOM_HEADER_SIZE = 104,  // types without fields of their own
    DWUPCOM_LOGIN_LOCAL_RESPONSE_SIZE = 216,
    DWUPCOM_NETWORK_GET_RESPONSE_SIZE = 14816,
    DWUPCOM_MDBLOCK_RESPONSE_SIZE = 2704,
    DWUPCOM_TIMEZONE_GET_RESPONSE_SIZE = 208,
    DWUPCOM_NTP_SERVER_GET_RESPONSE_SIZE = 512,
    DWUPCOM_DATETIME_GET_RESPONSE_SIZE = 128,
    DWUPCOM_FTP_GET_RESPONSE_SIZE = 108,
    DWUPCOM_CERTIFICATE_GET_ACTIVE_FILES_RESPONSE_SIZE = 2928,
    DWUPCOM_CONFIGURATION_EVENT_SIZE = 108,
    DWUPCOM_CONFIRMATION_EVENT_SIZE = 208,
    DWUPCOM_ERROR_EVENT_SIZE = 208,
    DWUPCOM_CALLBACK_EVENT_SIZE = 816,
};

// The record of MESSAGE_TYPE_CALLBACK_EVENT: a platform event carrying an
// integer, an array of integers, a string or an array of strings.
enum DwupcomCallbackSubTypeE : int32_t {
    SUBTYPE_INTEGER = 1,
    SUBTYPE_INTEGER_ARRAY = 2,
    SUBTYPE_STRING = 3,
    SUBTYPE_STRING_ARRAY = 4,
};
enum : unsigned {
    DWUPCOM_CALLBACK_MAX_INTEGERS = 200,
    DWUPCOM_CALLBACK_STRING_SIZE = 100,
    DWUPCOM_CALLBACK_MAX_STRINGS = 8,
};
struct DwupcomCallbackEventS {
    int32_t type;        // MESSAGE_TYPE_CALLBACK_EVENT
    int32_t sub_type;    // DwupcomCallbackSubTypeE
    int32_t event_code;
    int32_t value;       // the integer, or the element count of an array
    union {
        int32_t integers[DWUPCOM_CALLBACK_MAX_INTEGERS];
        char string[DWUPCOM_CALLBACK_MAX_STRINGS * DWUPCOM_CALLBACK_STRING_SIZE];
        char strings[DWUPCOM_CALLBACK_MAX_STRINGS][DWUPCOM_CALLBACK_STRING_SIZE];
    } data;
};
static_assert(sizeof(DwupcomCallbackEventS) == DWUPCOM_CALLBACK_EVENT_SIZE, "call-back event record");

typedef void (*DwupcomCallbackT)(unsigned short type, void* data);

int dwupcom_set_callback(DwupcomCallbackT callback);
// Opens the connection to the daemon (flags: 0); a connection still open is
// closed first.
int dwupcom_init_client_connection(int flags);

int dwupcom_login_local_request(void* record);
int dwupcom_installed_set_app_version_request(void* record);
int dwupcom_network_get_request(void);
int dwupcom_ntp_server_get_request(void);
int dwupcom_timezone_get_request(void);
int dwupcom_datetime_get_request(void);
int dwupcom_ftp_get_request(void);
int dwupcom_mdblock_get_request(void);
int dwupcom_certificate_get_active_files_request(void* record);
int dwupcom_sensor_get_request(void);
int dwupcom_sensor_set_request(void* record);
int dwupcom_eventlog_set_request(void* record);
int dwupcom_send_confirmation_event(void* record);
}
