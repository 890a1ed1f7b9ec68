# Copies the folders that ship beside vexa (the code templates, the library
# of ready-made features, the page template of vexa-view) into the build
# tree. Run by the build with
# -DSOURCE_DIR=<tree> -DBINARY_DIR=<build>. file(COPY) keeps each file's
# modification time and skips a file that is there already with that time,
# so a build does not make the templates look newer than a product's
# outputs.
foreach(folder codetemplates library view)
  file(COPY ${SOURCE_DIR}/${folder} DESTINATION ${BINARY_DIR})
endforeach()
