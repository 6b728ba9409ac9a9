/* The interface between the application and the updater plug-in (libQuillarRenovix.so). Nothing else crosses.
 *
 * The plug-in exports one function, quillar_renovix_principal(), which gives its updater table. The application
 * makes one updater with create() and calls start_update_with_client() and cancel_update() on the main thread.
 * The plug-in reports each step through the client's updater_event() on the main thread, until cancel_update().
 *
 * Ownership: each side frees what it made. The plug-in copies the client table it is given and keeps the copy until
 * cancel_update() or the next start; the context stays valid that long. Text passed to updater_event() (UTF-8, or
 * null when there is none) is valid only during the call.
 *
 * Events: 0 checking (fraction -1, no text); 1 update found (text: display version); 2 downloading (fraction -1
 * when the size is unknown, else received / expected, at most 1); 3 extracting (fraction -1, then 0 to 1);
 * 4 ready to install or installing; 5 failure or information-only update (text: description or display version);
 * 6 no update found (text: description). A fraction of -1 means none. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QUILLAR_RENOVIX_ABI_VERSION 1u
#define QUILLAR_RENOVIX_PRINCIPAL_SYMBOL "quillar_renovix_principal"

/* The application's client. */
typedef struct QuillarRenovixClientProtocol {
    void* context;
    void (*updater_event)(void* context, int64_t event, double fraction, const char* text);
} QuillarRenovixClientProtocol;

/* The plug-in's updater object; opaque to the application. */
typedef struct QuillarRenovixUpdater QuillarRenovixUpdater;

/* The plug-in's principal table. */
typedef struct QuillarRenovixUpdaterProtocol {
    uint32_t abi_version;
    QuillarRenovixUpdater* (*create)(void);
    void (*start_update_with_client)(QuillarRenovixUpdater* updater, const QuillarRenovixClientProtocol* client);
    void (*cancel_update)(QuillarRenovixUpdater* updater);
} QuillarRenovixUpdaterProtocol;

typedef const QuillarRenovixUpdaterProtocol* (*QuillarRenovixPrincipalFunction)(void);

/* Exported by the plug-in. */
const QuillarRenovixUpdaterProtocol* quillar_renovix_principal(void);

#ifdef __cplusplus
}
#endif
