# Firebird 3 client library (object API, firebird/Interface.h) and the command-line tools.
find_path(FIREBIRD_INCLUDE_DIR firebird/Interface.h REQUIRED)
find_library(FIREBIRD_CLIENT_LIBRARY NAMES fbclient REQUIRED)
find_program(FIREBIRD_ISQL NAMES isql-fb isql REQUIRED)
find_program(FIREBIRD_GBAK NAMES gbak REQUIRED)
find_program(FIREBIRD_GFIX NAMES gfix REQUIRED)

add_library(Firebird::fbclient UNKNOWN IMPORTED)
set_target_properties(Firebird::fbclient PROPERTIES
  IMPORTED_LOCATION ${FIREBIRD_CLIENT_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${FIREBIRD_INCLUDE_DIR})
