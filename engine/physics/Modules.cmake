# Physics over Bullet, and the camera, vehicle and character kits that stand on
# it; added from here so that engine/CMakeLists.txt names all four with one line.
# Bullet stays private to bt_physics: no public header of it includes Bullet.
find_package(Bullet REQUIRED)
bt_module(bt_physics ${CMAKE_CURRENT_LIST_DIR} bt_core)
target_include_directories(bt_physics SYSTEM PRIVATE ${BULLET_INCLUDE_DIRS})
target_link_libraries(bt_physics PRIVATE ${BULLET_LIBRARIES})
# The camera kit keeps cameras out of the world: it needs the physics' sphere
# casts and the render camera's near plane.
bt_module(bt_camera ${CMAKE_CURRENT_LIST_DIR}/../kits/camera bt_physics bt_render bt_core)
bt_module(bt_vehicle ${CMAKE_CURRENT_LIST_DIR}/../kits/vehicle bt_camera bt_physics bt_input bt_audio
          bt_core)
bt_module(bt_character ${CMAKE_CURRENT_LIST_DIR}/../kits/character bt_physics bt_input bt_audio bt_core)
