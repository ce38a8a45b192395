# Physics over Bullet, and the vehicle and character kits that stand on it;
# added from here so that engine/CMakeLists.txt names all three with one line.
# Bullet stays private to bt_physics: no public header of it includes Bullet.
find_package(Bullet REQUIRED)
bt_module(bt_physics ${CMAKE_CURRENT_LIST_DIR} bt_core)
target_include_directories(bt_physics SYSTEM PRIVATE ${BULLET_INCLUDE_DIRS})
target_link_libraries(bt_physics PRIVATE ${BULLET_LIBRARIES})
bt_module(bt_vehicle ${CMAKE_CURRENT_LIST_DIR}/../kits/vehicle bt_physics bt_input bt_audio bt_core)
bt_module(bt_character ${CMAKE_CURRENT_LIST_DIR}/../kits/character bt_physics bt_input bt_audio bt_core)
