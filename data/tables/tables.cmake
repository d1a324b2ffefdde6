# The packaged state tables and global settings: copied into the data folder
# of the build, which is installed with the game. Included from the top level
# so that no build folder of its own lands inside the data folder.
set(RUMBOLAX_TABLES state_player state_enemy state_object state_pet state_stage state_global)

set(rumbolax_table_outputs)
foreach(rumbolax_table ${RUMBOLAX_TABLES})
  set(rumbolax_table_src ${CMAKE_CURRENT_LIST_DIR}/${rumbolax_table}.txt)
  set(rumbolax_table_dst ${RUMBOLAX_DATA_DIR}/${rumbolax_table}.txt)
  add_custom_command(OUTPUT ${rumbolax_table_dst}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${RUMBOLAX_DATA_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${rumbolax_table_src} ${rumbolax_table_dst}
    DEPENDS ${rumbolax_table_src}
    COMMENT "Packaging ${rumbolax_table}.txt")
  list(APPEND rumbolax_table_outputs ${rumbolax_table_dst})
endforeach()
# The online settings (server base, contact address, social page).
set(rumbolax_table_src ${CMAKE_CURRENT_LIST_DIR}/net_settings.json)
set(rumbolax_table_dst ${RUMBOLAX_DATA_DIR}/net_settings.json)
add_custom_command(OUTPUT ${rumbolax_table_dst}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RUMBOLAX_DATA_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${rumbolax_table_src} ${rumbolax_table_dst}
  DEPENDS ${rumbolax_table_src}
  COMMENT "Packaging net_settings.json")
list(APPEND rumbolax_table_outputs ${rumbolax_table_dst})

add_custom_target(rumbolax_tables ALL DEPENDS ${rumbolax_table_outputs})

foreach(rumbolax_consumer rumbolax rumbolax_tests)
  if(TARGET ${rumbolax_consumer})
    add_dependencies(${rumbolax_consumer} rumbolax_tables)
  endif()
endforeach()
