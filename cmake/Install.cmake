# `cmake --install`: the app (its screens are compiled into it), its desktop entry and icon, and for
# people who run their own backend the room gateway and the backend's SQL.
include(GNUInstallDirs)

install(TARGETS duovella RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/com.ruvo.duovella.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/com.ruvo.duovella.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

if(TARGET duovella_room_gateway)
  install(TARGETS duovella_room_gateway RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/backend/supabase_setup.sql DESTINATION ${CMAKE_INSTALL_DATADIR}/duovella)
