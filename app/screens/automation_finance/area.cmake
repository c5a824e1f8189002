# The areas whose faces this area builds on (see cmake/BriselAreas.cmake): none.
