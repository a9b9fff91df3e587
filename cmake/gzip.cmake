# Compresses INPUT into OUTPUT with gzip at its highest level, as `gzip -9n`
# does. Run it with SOURCE_DATE_EPOCH=0 in the environment, so that the file
# carries no timestamp and the same input always gives the same bytes:
#   cmake -E env SOURCE_DATE_EPOCH=0 cmake -DINPUT=a -DOUTPUT=a.gz -P gzip.cmake
file(ARCHIVE_CREATE OUTPUT "${OUTPUT}" PATHS "${INPUT}"
    FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)
