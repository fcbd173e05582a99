# Packs the site folder SITE into OUTPUT, a .tar.gz whose members lie
# under NAME/, so that its bytes depend only on what it holds: members in
# name order, owned by root, modes u+rwX,go=rX, every time EPOCH.
#   cmake -D SITE=<dir> -D OUTPUT=<file> -D NAME=<name> -D EPOCH=<seconds>
#         -P pack-site.cmake
execute_process(COMMAND chmod -R u+rwX,go=rX ${SITE} COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(parent ${SITE} DIRECTORY)
get_filename_component(folder ${SITE} NAME)
execute_process(COMMAND tar --sort=name --format=gnu --owner=0 --group=0
                        --numeric-owner --mtime=@${EPOCH}
                        --transform=s|^${folder}|${NAME}|
                        -C ${parent} -cf - ${folder}
                COMMAND gzip -9n
                OUTPUT_FILE ${OUTPUT}
                COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Site: ${SITE}, packed as ${OUTPUT}")
