# The shipped document templates: every file of resources/ModelliBase copied into ModelliBase/ of
# the program folder, which the user does not edit (the user's own copies go into Modelli/).
file(GLOB QV_MODELLI_BASE CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/ModelliBase/*)
set(QV_MODELLI_BASE_DIR ${QV_PROGRAM_DIR}/ModelliBase)
set(copies)
foreach(template IN LISTS QV_MODELLI_BASE)
  get_filename_component(name ${template} NAME)
  add_custom_command(
    OUTPUT ${QV_MODELLI_BASE_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${template} ${QV_MODELLI_BASE_DIR}/${name}
    DEPENDS ${template}
    VERBATIM)
  list(APPEND copies ${QV_MODELLI_BASE_DIR}/${name})
endforeach()
add_custom_target(modellibase ALL DEPENDS ${copies})
add_dependencies(quorvata modellibase)
