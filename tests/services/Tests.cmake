# The platform services: scripted adverts and the browser.
bt_tests(bt_services_tests ${CMAKE_CURRENT_LIST_DIR} bt_services)
