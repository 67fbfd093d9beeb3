# Builds web/ with Vite into the build tree. npm ci runs when the lock file
# changes; Vite runs when any front-end source changes.

find_program(NPM npm REQUIRED)
set(RDZ_WEB_DIR ${CMAKE_SOURCE_DIR}/web)
set(RDZ_WEB_DIST ${CMAKE_BINARY_DIR}/web-dist)
set(RDZ_WEB_STAMP ${CMAKE_BINARY_DIR}/web-dist.stamp)
set(RDZ_NPM_STAMP ${RDZ_WEB_DIR}/node_modules/.rdz-ci-stamp)

add_custom_command(
  OUTPUT ${RDZ_NPM_STAMP}
  COMMAND ${NPM} ci --no-audit --no-fund --loglevel=error
  COMMAND ${CMAKE_COMMAND} -E touch ${RDZ_NPM_STAMP}
  WORKING_DIRECTORY ${RDZ_WEB_DIR}
  DEPENDS ${RDZ_WEB_DIR}/package-lock.json ${RDZ_WEB_DIR}/package.json
  COMMENT "Installing the front-end's packages")

file(GLOB_RECURSE RDZ_WEB_SOURCES CONFIGURE_DEPENDS
  ${RDZ_WEB_DIR}/src/* ${RDZ_WEB_DIR}/public/* ${RDZ_WEB_DIR}/art/*)
list(FILTER RDZ_WEB_SOURCES EXCLUDE REGEX "\\.test\\.tsx?$")

add_custom_command(
  OUTPUT ${RDZ_WEB_STAMP}
  COMMAND ${CMAKE_COMMAND} -E env
    VITE_BUILD_ENV=${RDZ_BUILD_ENV}
    VITE_APP_VERSION=${PROJECT_VERSION}
    VITE_BACKEND_URL=${RDZ_BACKEND_URL}
    VITE_BACKEND_KEY=${RDZ_BACKEND_KEY}
    VITE_ANALYTICS_KEY=${RDZ_ANALYTICS_KEY}
    VITE_ANALYTICS_HOST=${RDZ_ANALYTICS_HOST}
    VITE_CRASH_DSN=${RDZ_CRASH_DSN}
    VITE_LEGAL_URL=${RDZ_LEGAL_URL}
    VITE_DOWNLOAD_URL=${RDZ_DOWNLOAD_URL}
    VITE_SUPPORT_EMAIL=${RDZ_SUPPORT_EMAIL}
    VITE_PRIVATE_RELAY_DOMAIN=${RDZ_PRIVATE_RELAY_DOMAIN}
    VITE_UPDATE_ENDPOINT=${RDZ_UPDATE_ENDPOINT}
    ${NPM} exec --no -- vite build --outDir ${RDZ_WEB_DIST} --emptyOutDir --logLevel warn
  COMMAND ${CMAKE_COMMAND} -E touch ${RDZ_WEB_STAMP}
  WORKING_DIRECTORY ${RDZ_WEB_DIR}
  DEPENDS ${RDZ_NPM_STAMP} ${RDZ_WEB_SOURCES} ${RDZ_WEB_DIR}/index.html ${RDZ_WEB_DIR}/vite.config.ts
    ${CMAKE_SOURCE_DIR}/config/ipc.json
  COMMENT "Building the front-end")

add_custom_target(rdz_web DEPENDS ${RDZ_WEB_STAMP})
